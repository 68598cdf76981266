// Command 0: a phone top-up. The record waits for the simulated carrier
// (carrier.h), which completes it or fails and refunds it.
#include "common/records.h"
#include "common/text.h"
#include "server/clock.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"
#include "server/sale/carriers.h"
#include "server/sale/cities.h"
#include "server/sale/ledger.h"
#include "server/sale/numbered_sale.h"
#include "server/sale/same_number.h"
#include "server/sale/seller.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

constexpr int32_t kTopUpKind = 1;  // offset 315 of a top-up

// ServeNumberedSale wraps the body. The seller is checked against the request's fingerprint and
// pay digest, and the pay password is demanded unless the account delivers automatically.
Reply HandleTopUp(Services& s, const Request& rq) {
  const auto req = BodyAs<AddMoneyRequest>(rq);
  return ServeNumberedSale(s, rq, req, [&](Connection& c) {
    const Account seller = CheckSeller(c, rq, req.accountId, GetRaw(req.fingerprint),
                                       GetRaw(req.payDigest), PayPassword::RequiredUnlessAutoDeliver);
    const std::string number = SaleTarget(req);
    // The kind is checked only after the seller check, so an unchecked caller is refused for the
    // account first.
    if (req.kind != kTopUpKind) throw Refused(kBadRequest, "不支持的业务类型");
    const auto carrier = CarrierOfNumber(c, number);
    CheckCarrierOpen(carrier);
    const int64_t amount = req.amount;
    // The amount, in fen, must be a positive multiple of 100 inside the carrier's range. With a
    // range of 1000 to 50000, 5000 passes, while 5050 and 60000 are refused.
    if (amount <= 0 || amount % 100 != 0 || amount < carrier->minFen || amount > carrier->maxFen) {
      throw Refused(kAmountMismatch, "缴费金额不符！");
    }
    CheckSameNumber(c, s.options.sameNumberMinutes, seller.id, 0, number, req.attempt);
    // The carrier's float is taken before the record is booked, within the same callback, so a
    // refusal from BookSale leaves no partial sale.
    TakeFloat(c, carrier->id, amount);

    Sale sale;
    sale.saleKind = 0;
    sale.typeName = "话费充值";
    sale.state = 0;
    // The record starts in state 0 and is due to the carrier carrierDelayMs from now.
    sale.carrierDueMs = NowMs() + s.options.carrierDelayMs;
    sale.faceFen = amount;
    sale.carrierId = carrier->id;
    sale.carrierName = carrier->name;
    // A subKind naming no city leaves the sale's city fields at their defaults.
    if (auto city = LoadCity(c, req.subKind)) {
      sale.cityId = city->id;
      sale.cityName = city->name;
      sale.localOrRemote = city->local ? 0 : 1;
    }
    sale.target = number;
    sale.cusName = Trim(GetText(req.detail1));
    sale.cardGsd = Trim(GetText(req.detail2));
    sale.cardType = Trim(GetText(req.detail3));
    sale.cusTelYeFen = req.customerBalance;
    sale.saleSeq = req.saleSeq;
    sale.attempt = req.attempt;
    sale.fingerprint = Trim(GetRaw(req.fingerprint));
    return SaleDone(BookSale(c, seller, sale), "充值已提交，等待运营商处理");
  });
}

}  // namespace

void RegisterTopUpHandlers(DispatchTable& table) {
  table.Add(0, {HandleTopUp, ReplyForm::Sale, sizeof(AddMoneyRequest), false});
}

}  // namespace marlo::topupd
