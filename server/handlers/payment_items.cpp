// Commands 6 (bill payment items) and 11 (QQ services): sales of an item of
// the payment-item catalog (tTradeKind) to an account or QQ number.
#include "common/records.h"
#include "common/text.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"
#include "server/sale/ledger.h"
#include "server/sale/numbered_sale.h"
#include "server/sale/same_number.h"
#include "server/sale/seller.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

// Values of the Type column in tTradeKind; LoadItem filters on them, so command 6 only finds
// type-2 items and command 11 only type-3 items.
constexpr int32_t kBillItemType = 2;
constexpr int32_t kQQItemType = 3;

// One tTradeKind row, with its prices in fen.
struct Item {
  int64_t id = 0;
  std::string name;
  std::string unit;
  int64_t unitPriceFen = 0;
  int64_t feeFen = 0;
};

// The active item of the type, or throws Refused (20).
Item LoadItem(Connection& c, int64_t id, int32_t type) {
  Statement& s = c.Prepare(
                       "SELECT MainID, KindName, Unit, CusPriceFen, SXFFen FROM tTradeKind "
                       "WHERE MainID = ? AND Type = ? AND IsActive = 1")
                     .BindAll(id, type);
  // An unknown id, an item of the other type and an inactive item all end here with the same
  // refusal.
  if (!s.Step()) throw Refused(kItemDisabled, "该缴费项目未启用，请与服务商联系！");
  return Item{s.Int(0), s.Text(1), s.Text(2), s.Int(3), s.Int(4)};
}

// Runs inside ServeNumberedSale. It checks the seller with the pay password required, then loads
// the item, then checks the amount and builds the sale. The same-number check comes last, just
// before the sale is booked, so a sale refused earlier is never booked.
Reply HandleItemSale(Services& s, const Request& rq, int32_t itemType) {
  const auto req = BodyAs<AddMQFRequest>(rq);
  return ServeNumberedSale(s, rq, req, [&](Connection& c) {
    const Account seller = CheckSeller(c, rq, req.accountId, GetRaw(req.fingerprint),
                                       GetRaw(req.payDigest), PayPassword::Required);
    const std::string target = SaleTarget(req);
    const Item item = LoadItem(c, req.kind, itemType);
    Sale sale;
    // The command code (6 or 11) tells the two sales apart in the ledger and in the same-number
    // check.
    sale.saleKind = rq.code;
    sale.itemId = item.id;
    sale.kindName = item.name;
    sale.target = target;
    sale.payAccount = target;
    sale.saleSeq = req.saleSeq;
    sale.attempt = req.attempt;
    sale.fingerprint = Trim(GetRaw(req.fingerprint));
    if (itemType == kBillItemType) {
      // The amount is the bill's, in fen.
      if (req.amount <= 0) throw Refused(kAmountMismatch, "缴费金额不符！");
      // A bill's face value is the amount as sent, with the item's fixed fee on top.
      sale.typeName = "代缴费";
      sale.faceFen = req.amount;
      sale.feeFen = item.feeFen;
      sale.memo = Trim(GetText(req.detail2));
    } else {
      // The amount is the number of units times 100; the item prices a unit.
      if (req.amount <= 0 || req.amount % 100 != 0) throw Refused(kAmountMismatch, "购买数量不符！");
      // Example: an amount of 300 gives 3 units. At a unit price of 1000 fen that is a face value
      // of 3000 fen, with the memo "3" followed by the item's unit. An amount of 250 was already
      // refused, since 250 % 100 is 50.
      const int64_t units = req.amount / 100;
      sale.typeName = "QQ业务";
      sale.faceFen = units * item.unitPriceFen;
      sale.feeFen = item.feeFen;
      sale.memo = std::to_string(units) + item.unit;
    }
    CheckSameNumber(c, s.options.sameNumberMinutes, seller.id, rq.code, target, req.attempt);
    return SaleDone(BookSale(c, seller, sale), "提交成功");
  });
}

Reply HandleBillItem(Services& s, const Request& rq) { return HandleItemSale(s, rq, kBillItemType); }
Reply HandleQQ(Services& s, const Request& rq) { return HandleItemSale(s, rq, kQQItemType); }

}  // namespace

void RegisterPaymentItemHandlers(DispatchTable& table) {
  // The body must be exactly one AddMQFRequest.
  table.Add(6, {HandleBillItem, ReplyForm::Sale, sizeof(AddMQFRequest), false});
  table.Add(11, {HandleQQ, ReplyForm::Sale, sizeof(AddMQFRequest), false});
}

}  // namespace marlo::topupd
