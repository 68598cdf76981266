// Command 18: a carrier's data service ordered for a customer's number. The
// server prices the business type (tSJYELX) and registers the order for the
// data-service records (tKDZJ, kind 1).
#include "common/records.h"
#include "common/text.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"
#include "server/sale/carriers.h"
#include "server/sale/ledger.h"
#include "server/sale/numbered_sale.h"
#include "server/sale/same_number.h"
#include "server/sale/seller.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

// The price comes from the stored business type, and the request's amount is not read here.
Reply HandleBusiness(Services& s, const Request& rq) {
  const auto req = BodyAs<AddMQFRequest>(rq);
  return ServeNumberedSale(s, rq, req, [&](Connection& c) {
    const Account seller =
        CheckSeller(c, rq, req.accountId, GetRaw(req.fingerprint), {}, PayPassword::NotSent);
    const std::string number = SaleTarget(req);
    // Offset 0 is the carrier's place in the window's list (1, 2, 3), which
    // are the carriers' ids.
    Statement& t = c.Prepare(
                         "SELECT MainID, YWMC, JGFen FROM tSJYELX WHERE MainID = ? "
                         "AND tYYS_MainID = ? AND IsActive = 1")
                       .BindAll(req.kind, req.itemId);
    // The row must match both the type id (req.kind) and the carrier (req.itemId) and be active. A
    // type belonging to another carrier gets the same refusal as a disabled one.
    if (!t.Step()) throw Refused(kItemDisabled, "该缴费项目未启用，请与服务商联系！");
    const int64_t typeId = t.Int(0);
    const std::string typeName = t.Text(1);
    const int64_t priceFen = t.Int(2);
    const auto carrier = LoadCarrier(c, req.itemId);
    CheckCarrierOpen(carrier);
    // This check comes after the item and carrier checks, so an unknown or closed item is refused
    // before any same-number refusal. It is keyed by seller, command 18, number and attempt.
    CheckSameNumber(c, s.options.sameNumberMinutes, seller.id, 18, number, req.attempt);

    Sale sale;
    sale.saleKind = 18;
    sale.typeName = "数据业务";
    sale.faceFen = priceFen;
    sale.carrierId = carrier->id;
    sale.carrierName = carrier->name;
    sale.itemId = typeId;
    sale.kindName = typeName;
    sale.target = number;
    sale.memo = Trim(GetText(req.detail3));
    sale.saleSeq = req.saleSeq;
    sale.attempt = req.attempt;
    sale.fingerprint = Trim(GetRaw(req.fingerprint));
    const Booking booking = BookSale(c, seller, sale);
    // Must follow BookSale, because it needs booking.recordId. ?5 reuses the fifth bound value,
    // booking.recordId, so DJSJ is the booked record's JFRQ and the registration shares the sale's
    // time. The bare ? before it are numbered 1 to 4, and the one after it is 6.
    c.Exec("INSERT INTO tKDZJ(YWKind, YWTel, YWLX, tYYYS_MaiID, DD, State, tJFRecord_MainID, "
           "tJMYH_MainID, DJSJ) VALUES(1, ?, ?, ?, ?, 0, ?, ?, "
           "(SELECT JFRQ FROM tJFRecord WHERE MainID = ?5))",
           number, typeName, carrier->id, sale.memo, booking.recordId, seller.id);
    return SaleDone(booking, "业务已受理");
  });
}

}  // namespace

void RegisterBusinessHandlers(DispatchTable& table) {
  // Shares the AddMQFRequest body size with commands 19 and 20.
  table.Add(18, {HandleBusiness, ReplyForm::Sale, sizeof(AddMQFRequest), false});
}

}  // namespace marlo::topupd
