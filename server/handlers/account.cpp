// The account's own movements and figures: deposit cards (12), commission to
// balance (14), password changes (155), the day's sale summary (161) and the
// balance byte (2).
#include "common/records.h"
#include "common/text.h"
#include "server/clock.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"
#include "server/sale/deposits.h"
#include "server/sale/seller.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

Reply HandleDepositCard(Services& s, const Request& rq) {
  const auto req = BodyAs<AddMoneyRequest>(rq);
  return SaleTransaction(s, [&](Connection& c) {
    const Account account = CheckAccount(c, rq, req.accountId);
    const std::string cardNo = Trim(GetText(req.detail1));
    const std::string pin = Trim(GetText(req.detail2));
    // The card is found by number alone and the PIN compared afterwards.
    Statement& k = c.Prepare("SELECT MainID, CardPW, MZFen, State FROM tCZK WHERE CardNo = ?")
                       .BindAll(cardNo);
    // An unknown card and a wrong PIN give the same refusal, so the reply does not tell which was
    // wrong.
    if (!k.Step() || k.Text(1) != pin) throw Refused(kUnknown, "卡号或卡密错误！");
    const int64_t cardId = k.Int(0);
    const int64_t value = k.Int(2);
    // A used card is refused before any money is booked.
    if (k.Int(3) != 0) throw Refused(kTaken, "该卡已被使用！");
    const Booking booking = BookDeposit(c, account.id, value, kDepositCard, "卡密存款", cardNo);
    // The card is marked used with this account and time in the same transaction as the booking.
    c.Exec("UPDATE tCZK SET State = 1, tJMYH_MainID = ?, UseTime = ? WHERE MainID = ?",
           account.id, LocalTimeText(), cardId);
    return SaleDone(booking, "充值成功");
  }, true);
}

Reply HandleCommission(Services& s, const Request& rq) {
  const auto req = BodyAs<AddMoneyRequest>(rq);
  return SaleTransaction(s, [&](Connection& c) {
    const Account account = CheckAccount(c, rq, req.accountId);
    if (account.commissionFen <= 0) throw Refused(kNoCommission, "暂无可提取的佣金");
    // The commission is zeroed and moved to the balance in one transaction, so a failure undoes
    // both.
    c.Exec("UPDATE tJMYH SET DiscountMoneyFen = 0 WHERE MainID = ?", account.id);
    const Booking booking =
        BookDeposit(c, account.id, account.commissionFen, kCommissionMove, "佣金转入", "");
    return SaleDone(booking, "佣金已转入账户余额");
  }, true);
}

// Either the login password (offset 4) or the pay password (old at 40, new at
// 101); digests only. The old login password is checked by the client.
Reply HandleEditPassword(Services& s, const Request& rq) {
  const auto req = BodyAs<EditPwRequest>(rq);
  try {
    return s.db.Write([&](Connection& c) {
      const Account account = CheckAccount(c, rq, req.accountId);
      const std::string newLogin = Trim(GetRaw(req.newLoginDigest));
      const std::string oldPay = Trim(GetRaw(req.oldPayDigest));
      const std::string newPay = Trim(GetRaw(req.newPayDigest));
      // A new login password takes precedence; any pay-password fields in the same request are
      // then ignored.
      if (!newLogin.empty()) {
        c.Exec("UPDATE tJMYH SET PW = ? WHERE MainID = ?", newLogin, account.id);
        return StatusReply(kOk, "login password changed");
      }
      if (newPay.empty()) return StatusReply(kBadRequest, "nothing to change");
      // The stored pay digest must match the old one sent, byte for byte after trimming.
      if (oldPay != account.payDigest) return StatusReply(1, "old pay password wrong");
      c.Exec("UPDATE tJMYH SET PayPW = ? WHERE MainID = ?", newPay, account.id);
      return StatusReply(kOk, "pay password changed");
    });
  } catch (const Refused& refused) {
    // A refusal from CheckAccount becomes a status reply instead of leaving the handler.
    return StatusReply(refused.status(), refused.what());
  }
}

// Today's sales that stand (neither failed nor reversed) and the balance.
Reply HandleSaleSummary(Services& s, const Request& rq) {
  int32_t asked = 0;
  std::memcpy(&asked, rq.body.data(), sizeof asked);
  // The summary is given only for the logged-in account; the id in the body must match the
  // session's.
  if (asked != rq.accountId) return Refusal(ReplyForm::Record, kNotAllowed, "another account");
  GetJFInfoReply reply{};
  s.db.Read([&](Connection& c) {
    // coalesce makes a day with no matching rows report 0 instead of NULL; the sum's sign is
    // flipped before it is sent.
    Statement& q = c.Prepare(
                         "SELECT count(*), coalesce(-sum(JFJEFen), 0) FROM tJFRecord "
                         "WHERE tJMYH_MainID = ? AND TrjnType = 0 AND IsFX = 0 AND Type <> -1 "
                         "AND JFRQ >= ?")
                       .BindAll(rq.accountId, LocalDateText());
    q.Step();
    reply.count = static_cast<int32_t>(q.Int(0));
    reply.amount = static_cast<int32_t>(q.Int(1));
    // An account row that cannot be found reports a balance of 0.
    reply.balance = static_cast<int32_t>(
        c.QueryInt("SELECT ZHJEFen FROM tJMYH WHERE MainID = ?", rq.accountId).value_or(0));
  });
  return RecordReply(reply);
}

// The balance in whole yuan; the client keeps its lowest byte, and reads a
// negative value (here: not logged in) as a failure.
Reply HandleBalanceByte(Services& s, const Request& rq) {
  // Zero means no session; the -1 is the failure the client expects.
  if (rq.accountId == 0) return StatusReply(-1, "not logged in");
  const int64_t fen = s.db.Read([&](Connection& c) {
    return c.QueryInt("SELECT ZHJEFen FROM tJMYH WHERE MainID = ?", rq.accountId).value_or(0);
  });
  // Division truncates toward zero: 12345 fen gives 123 and -250 fen gives -2.
  return StatusReply(static_cast<int32_t>(fen / 100));
}

}  // namespace

// Each entry maps a command number to its handler, reply form and expected body size.
void RegisterAccountHandlers(DispatchTable& table) {
  table.Add(2, {HandleBalanceByte, ReplyForm::Status, 0, true});
  table.Add(12, {HandleDepositCard, ReplyForm::Sale, sizeof(AddMoneyRequest), false});
  table.Add(14, {HandleCommission, ReplyForm::Sale, sizeof(AddMoneyRequest), false});
  table.Add(155, {HandleEditPassword, ReplyForm::Status, sizeof(EditPwRequest), false});
  table.Add(161, {HandleSaleSummary, ReplyForm::Record, sizeof(int32_t), false});
}

}  // namespace marlo::topupd
