// Command 20: goods bought from the stock the network holds (tGood). The
// quantity travels as hundredths (1.5 units is 150); the buyer pays the
// member price.
#include <cstdio>

#include "common/records.h"
#include "common/text.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"
#include "server/sale/ledger.h"
#include "server/sale/numbered_sale.h"
#include "server/sale/seller.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

Reply HandleGoods(Services& s, const Request& rq) {
  const auto req = BodyAs<AddMQFRequest>(rq);
  return ServeNumberedSale(s, rq, req, [&](Connection& c) {
    const Account buyer =
        CheckSeller(c, rq, req.accountId, GetRaw(req.fingerprint), {}, PayPassword::NotSent);
    SaleTarget(req);  // the goods' name; the record names the goods the server holds
    Statement& g = c.Prepare(
                         "SELECT MainID, tJMYH_MainID, GoodName, NumX100, GoodHYFen, IsGoodPub, "
                         "GoodUnit FROM tGood WHERE MainID = ? AND IsActive = 1")
                       .BindAll(req.itemId);
    // Goods are offered to their holder and, when public, to everyone.
    if (!g.Step() || g.Int(1) != req.subKind || (g.Int(1) != buyer.id && g.Int(5) == 0)) {
      throw Refused(kItemDisabled, "该缴费项目未启用，请与服务商联系！");
    }
    const int64_t goodsId = g.Int(0);
    const std::string name = g.Text(2);
    const int64_t stock = g.Int(3);
    const int64_t unitPrice = g.Int(4);
    const std::string unit = g.Text(6);
    const int64_t quantity = req.amount;
    if (quantity <= 0) throw Refused(kAmountMismatch, "购买数量不符！");
    if (quantity > stock) throw Refused(kSoldOut, "库存不足！");

    Sale sale;
    sale.saleKind = 20;
    sale.typeName = "商品销售";
    sale.faceFen = (quantity * unitPrice + 50) / 100;
    sale.withRebate = false;
    sale.itemId = goodsId;
    sale.target = name;
    sale.kindName = name;
    char amount[32];
    std::snprintf(amount, sizeof amount, "%lld.%02lld", static_cast<long long>(quantity / 100),
                  static_cast<long long>(quantity % 100));
    sale.memo = std::string("数量 ") + amount + unit;
    sale.saleSeq = req.saleSeq;
    sale.attempt = req.attempt;
    sale.fingerprint = Trim(GetRaw(req.fingerprint));
    const Booking booking = BookSale(c, buyer, sale);
    c.Exec("UPDATE tGood SET NumX100 = NumX100 - ? WHERE MainID = ?", quantity, goodsId);
    return SaleDone(booking, "购买成功");
  });
}

}  // namespace

void RegisterGoodsHandlers(DispatchTable& table) {
  table.Add(20, {HandleGoods, ReplyForm::Sale, sizeof(AddMQFRequest), false});
}

}  // namespace marlo::topupd
