// Numbers for sale (tPhoneNum): command 7 sells a number card with the buyer's
// registration, command 19 bids on a number in auction.
#include "common/records.h"
#include "common/text.h"
#include "server/clock.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"
#include "server/sale/ledger.h"
#include "server/sale/numbered_sale.h"
#include "server/sale/seller.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

// A tPhoneNum row. holder 0 means the number is open to every agent, inAuction comes from IsJP,
// and sold is any non-zero State.
struct Number {
  int64_t id = 0;
  std::string phoneNum;
  int64_t priceFen = 0;
  int64_t holder = 0;
  int64_t carrierId = 0;
  std::string carrierName;
  bool inAuction = false;
  bool sold = false;
};

// The number, or throws Refused (21) when there is none.
Number LoadNumber(Connection& c, int64_t id) {
  Statement& s = c.Prepare(
                       "SELECT MainID, PhoneNum, PriceFen, tJMYH_MainID, tYYS_MainID, YYSName, "
                       "IsJP, State FROM tPhoneNum WHERE MainID = ?")
                     .BindAll(id);
  if (!s.Step()) throw Refused(kUnknown, "该号码不存在！");
  return Number{s.Int(0), s.Text(1), s.Int(2), s.Int(3), s.Int(4), s.Text(5), s.Int(6) != 0,
                s.Int(7) != 0};
}

// The body is an AddMoneyRequest base followed by the registration fields. The number is chosen by
// numberId, not by the target text.
Reply HandleNumberCard(Services& s, const Request& rq) {
  const auto req = BodyAs<AddPhoneNumRequest>(rq);
  return ServeNumberedSale(s, rq, req.base, [&](Connection& c) {
    const AddMoneyRequest& base = req.base;
    const Account seller =
        CheckSeller(c, rq, base.accountId, GetRaw(base.fingerprint), {}, PayPassword::NotSent);
    SaleTarget(base);  // the number; the record names the number the server holds
    const Number number = LoadNumber(c, req.numberId);
    // Another agent's private number is not for this one to sell.
    if (number.holder != 0 && number.holder != seller.id) throw Refused(kUnknown, "该号码不存在！");
    // A number in auction cannot be sold here; it goes through command 19.
    if (number.sold || number.inAuction) throw Refused(kTaken, "该号码已销售！");
    // The amount must equal the stored price exactly, in fen; a lower or a higher amount is
    // refused alike.
    if (base.amount != number.priceFen) throw Refused(kAmountMismatch, "缴费金额不符！");

    Sale sale;
    sale.saleKind = 7;
    sale.typeName = "选号入网";
    sale.faceFen = number.priceFen;
    sale.withRebate = false;
    sale.carrierId = number.carrierId;
    sale.carrierName = number.carrierName;
    sale.target = number.phoneNum;
    sale.phoneNum = number.phoneNum;
    sale.cusName = Trim(GetText(base.detail1));
    sale.memo = Trim(GetText(base.detail3));
    sale.phoneType = Trim(GetText(req.planName));
    sale.zjh = Trim(GetText(req.idNumber));
    sale.adress = Trim(GetText(req.address));
    sale.lxTel = Trim(GetText(req.contactPhone));
    sale.simNo = Trim(GetText(req.simNumber));
    sale.saleSeq = base.saleSeq;
    sale.attempt = base.attempt;
    sale.fingerprint = Trim(GetRaw(base.fingerprint));
    const Booking booking = BookSale(c, seller, sale);
    // Runs after BookSale. State 1 makes later loads see the number as sold, and the seller
    // becomes its holder.
    c.Exec("UPDATE tPhoneNum SET State = 1, tJMYH_MainID = ? WHERE MainID = ?", seller.id,
           number.id);
    return SaleDone(booking, "选号成功");
  });
}

// A bid holds no money: the balance must cover it, and the highest bidder
// takes the number when the auction ends (carrier.cpp closes auctions).
Reply HandleBid(Services& s, const Request& rq) {
  // The number's id travels in subKind. Unlike a sale, this path books nothing and goes through
  // SaleTransaction.
  const auto req = BodyAs<AddMQFRequest>(rq);
  return SaleTransaction(s, [&](Connection& c) {
    const Account bidder =
        CheckSeller(c, rq, req.accountId, GetRaw(req.fingerprint), {}, PayPassword::NotSent);
    SaleTarget(req);
    const Number number = LoadNumber(c, req.subKind);
    if (number.sold || !number.inAuction) throw Refused(kTaken, "该号码不参与竞拍活动！");
    // A bid must be strictly above the current PriceFen, which holds the latest bid. With a price
    // of 10000, a bid of 10000 is refused and 10001 is taken.
    if (req.amount <= number.priceFen) throw Refused(kAmountMismatch, "您的报价低于当前最新报价！");
    // The balance is only compared, not reduced, so the same money can back bids on several
    // numbers.
    if (bidder.balanceFen < req.amount) throw Refused(kBalanceShort, "账户余额不足！");
    // The accepted bid becomes the new PriceFen, the floor for the next bid, and JPtJMYH_MainID
    // names the current top bidder.
    c.Exec("UPDATE tPhoneNum SET PriceFen = ?, JPtJMYH_MainID = ? WHERE MainID = ?",
           int64_t{req.amount}, bidder.id, number.id);
    c.Exec("INSERT INTO tJPRecord(tPhoneNum_MainID, PhoneNum, tJMYH_MainID, PriceFen, JPRQ) "
           "VALUES(?, ?, ?, ?, ?)",
           number.id, number.phoneNum, bidder.id, int64_t{req.amount}, LocalTimeText());
    AddMoneyReply reply{};
    reply.status = kOk;
    reply.value = req.amount;
    // The balance is the one loaded before the bid; the bid does not change it.
    reply.balance = static_cast<int32_t>(bidder.balanceFen);
    // This is the id of the tJPRecord row just inserted, the last insert on this connection.
    reply.recordId = static_cast<int32_t>(c.LastInsertId());
    SetComposedText(reply.message, "竞拍报价成功");
    return reply;
  });
}

}  // namespace

void RegisterNumberHandlers(DispatchTable& table) {
  table.Add(7, {HandleNumberCard, ReplyForm::Sale, sizeof(AddPhoneNumRequest), false});
  // Command 19 shares its body size with commands 18 and 20, both AddMQFRequest.
  table.Add(19, {HandleBid, ReplyForm::Sale, sizeof(AddMQFRequest), false});
}

}  // namespace marlo::topupd
