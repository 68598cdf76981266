// Messages: an account's message or bank-deposit report to the network (8),
// and a message put up for an account to read (309).
#include "common/records.h"
#include "common/text.h"
#include "server/clock.h"
#include "server/handlers/handlers.h"
#include "server/log.h"
#include "server/replies.h"
#include "server/sale/seller.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

// The same message again within the same-number minutes is taken for a
// double click and refused with the minutes (status 8), as the window expects.
Reply HandleLeaveMessage(Services& s, const Request& rq) {
  const auto req = BodyAs<AddLeaveMesRequest>(rq);
  return SaleTransaction(s, [&](Connection& c) {
    const Account account = CheckAccount(c, rq, req.accountId);
    if (req.type != 0 && req.type != 1) throw Refused(kBadRequest, "留言类别错误");
    const std::string title = Trim(GetText(req.title));
    const std::string content = Trim(GetText(req.content));
    // A deposit report says everything in its title (bank and amount).
    if (req.type == 0 ? content.empty() : title.empty()) throw Refused(kBadRequest, "请输入留言内容");
    const int minutes = s.options.sameNumberMinutes;
    if (minutes > 0 &&
        c.QueryInt("SELECT 1 FROM tLeaveMes WHERE tJMYH_MainID = ? AND MesTitle = ? AND "
                   "LeaveMes = ? AND LeaveTime >= ?",
                   account.id, title, content, LocalTimeText(-60LL * minutes))) {
      throw Refused(kSameNumber, "请勿重复提交留言", minutes);
    }
    c.Exec("INSERT INTO tLeaveMes(tJMYH_MainID, MesType, MesTitle, LeaveMes, LeaveTime) "
           "VALUES(?, ?, ?, ?, ?)",
           account.id, int{req.type}, title, content, LocalTimeText());
    AddMoneyReply reply{};
    reply.status = kOk;
    reply.recordId = static_cast<int32_t>(c.LastInsertId());
    reply.balance = static_cast<int32_t>(account.balanceFen);
    SetComposedText(reply.message, "提交完成");
    return reply;
  });
}

// No reply is read: the outcome goes to the log only. The addressee is the
// account itself or one of its sub-distributors.
Reply HandleAddMessageInfo(Services& s, const Request& rq) {
  const auto req = BodyAs<AddMesInfoRequest>(rq);
  Reply r;
  r.send = false;
  r.status = "none";
  s.db.Write([&](Connection& c) {
    const int64_t to = req.accountId == 0 ? rq.accountId : req.accountId;
    const bool own = to == rq.accountId ||
                     c.QueryInt("SELECT 1 FROM tJMYH WHERE MainID = ? AND ParMainID = ?", to,
                                rq.accountId);
    if (!own) {
      r.note = "message for another account ignored";
      return;
    }
    c.Exec("INSERT INTO tMesInfo(tJMYH_MainID, MesTitle, MesContent, SendTime) VALUES(?, ?, ?, ?)",
           to, Trim(GetText(req.title)), Trim(GetText(req.content)), LocalTimeText());
    r.note = "message stored";
  });
  return r;
}

}  // namespace

void RegisterMessageHandlers(DispatchTable& table) {
  table.Add(8, {HandleLeaveMessage, ReplyForm::Sale, sizeof(AddLeaveMesRequest), false});
  table.Add(309, {HandleAddMessageInfo, ReplyForm::None, sizeof(AddMesInfoRequest), false});
}

}  // namespace marlo::topupd
