// Small look-ups and notices: the carrier of a number (5) and notices sent by
// an account's tools (305, no reply).
#include "common/records.h"
#include "common/text.h"
#include "server/clock.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"
#include "server/sale/carriers.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

// The carrier's id at offset 4 and its name as the message.
Reply HandleCarrierOfNumber(Services& s, const Request& rq) {
  const auto req = BodyAs<GetYYSIDRequest>(rq);
  const auto carrier =
      s.db.Read([&](Connection& c) { return CarrierOfNumber(c, Trim(GetText(req.target))); });
  if (!carrier) return SaleReply(SaleRefusal(kCarrierUnsupported, "暂不支持该运营商的缴费！"));
  AddMoneyReply reply = SaleRefusal(kOk, carrier->name, static_cast<int32_t>(carrier->id));
  SetComposedText(reply.text1, carrier->name);
  return SaleReply(reply);
}

Reply HandleSendInfo(Services& s, const Request& rq) {
  const auto req = BodyAs<MangSendInfoRequest>(rq);
  s.db.Write([&](Connection& c) {
    c.Exec("INSERT INTO tSendInfo(tJMYH_MainID, Target, Detail1, Detail2, Detail3, SendTime) "
           "VALUES(?, ?, ?, ?, ?, ?)",
           rq.accountId, Trim(GetText(req.target)), Trim(GetText(req.detail1)),
           Trim(GetText(req.detail2)), Trim(GetText(req.detail3)), LocalTimeText());
  });
  Reply r;
  r.send = false;
  r.status = "none";
  r.note = "notice stored";
  return r;
}

}  // namespace

void RegisterInfoHandlers(DispatchTable& table) {
  table.Add(5, {HandleCarrierOfNumber, ReplyForm::Sale, sizeof(GetYYSIDRequest), false});
  table.Add(305, {HandleSendInfo, ReplyForm::None, sizeof(MangSendInfoRequest), false});
}

}  // namespace marlo::topupd
