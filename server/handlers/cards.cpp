// Command 9: a recharge card (kind 2) or game point card (kind 7) from the
// network's card stock. The reply carries the card's secret code at offset 18
// and its number at offset 119.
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

// A tCardType row as the sale uses it. cardKind 0 is a recharge card and 1 a game point card.
struct CardType {
  int64_t id = 0;
  std::string name;
  int32_t cardKind = 0;
  std::string faceValues;  // yuan, comma-separated
};

// Each trimmed entry counts only when it is all digits and has at most 8 digits, so std::stoll
// cannot throw and times 100 stays far inside int64. For example, "50, 100" with fen 10000 matches
// on "100", while "12.5" or an empty entry left by a trailing comma never matches.
bool OffersFaceValue(const std::string& faceValues, int64_t fen) {
  for (const std::string& item : SplitText(faceValues, ",")) {
    const std::string yuan = Trim(item);
    if (!yuan.empty() && yuan.find_first_not_of("0123456789") == std::string::npos &&
        yuan.size() < 9 && std::stoll(yuan) * 100 == fen) {
      return true;
    }
  }
  return false;
}

Reply HandleCardSale(Services& s, const Request& rq) {
  const auto req = BodyAs<AddPhoneMoneyCardRequest>(rq);
  return ServeNumberedSale(s, rq, req, [&](Connection& c) {
    const Account seller = CheckSeller(c, rq, req.accountId, GetRaw(req.fingerprint),
                                       GetRaw(req.payDigest), PayPassword::Required);
    SaleTarget(req);  // the card type's name; the record names the type the server holds
    int32_t cardKind = -1;
    // Request kind 2 maps to CardKind 0 and kind 7 to CardKind 1. Any other kind is refused before
    // the database is read.
    if (req.kind == 2) cardKind = 0;
    if (req.kind == 7) cardKind = 1;
    if (cardKind < 0) throw Refused(kBadRequest, "不支持的卡类");

    Statement& t = c.Prepare(
                         "SELECT MainID, CardTypeName, CardKind, JEXZ FROM tCardType "
                         "WHERE MainID = ? AND IsActive = 1")
                       .BindAll(req.itemId);
    // A type whose stored kind differs from the requested one is refused like a missing or
    // inactive type, so a recharge request cannot draw a game card.
    if (!t.Step() || t.Int(2) != cardKind) {
      throw Refused(kItemDisabled, "该缴费项目未启用，请与服务商联系！");
    }
    const CardType type{t.Int(0), t.Text(1), static_cast<int32_t>(t.Int(2)), t.Text(3)};
    if (!OffersFaceValue(type.faceValues, req.amount)) throw Refused(kAmountMismatch, "缴费金额不符！");

    // The face value is checked against the type's list first, so this only searches amounts the
    // type offers. It takes the unsold card (State 0) with the lowest MainID.
    Statement& card = c.Prepare(
                            "SELECT MainID, CardNo, PW FROM tCardStock WHERE tCardType_MainID = ? "
                            "AND CardMoneyFen = ? AND State = 0 ORDER BY MainID LIMIT 1")
                          .BindAll(type.id, int64_t{req.amount});
    if (!card.Step()) throw Refused(kSoldOut, "该充值卡已销售完毕，请稍后再试！");
    const int64_t cardId = card.Int(0);
    const std::string cardNo = card.Text(1);
    const std::string cardPw = card.Text(2);

    Sale sale;
    sale.saleKind = 9;
    sale.typeName = cardKind == 0 ? "充值卡" : "游戏点卡";
    sale.faceFen = req.amount;
    sale.target = type.name;
    sale.cardKind = cardKind;
    sale.cardTypeName = type.name;
    sale.cardMoneyFen = req.amount;
    sale.cardNo = cardNo;
    sale.cardPw = cardPw;
    sale.saleSeq = req.saleSeq;
    sale.attempt = req.attempt;
    sale.fingerprint = Trim(GetRaw(req.fingerprint));
    const Booking booking = BookSale(c, seller, sale);
    // Runs after BookSale so that the card links to the booked record. ?1 is used twice: once as
    // the link and once to copy that record's JFRQ into SoldTime. State 1 keeps the card out of
    // the stock query that follows.
    c.Exec("UPDATE tCardStock SET State = 1, tJFRecord_MainID = ?1, "
           "SoldTime = (SELECT JFRQ FROM tJFRecord WHERE MainID = ?1) WHERE MainID = ?2",
           booking.recordId, cardId);

    AddMoneyReply reply = SaleDone(booking, "购买成功");
    // The text fields are set after SaleDone builds the reply, so they are added to the booking's
    // reply as it stands.
    SetComposedText(reply.text1, cardPw);
    SetComposedText(reply.text2, cardNo);
    return reply;
  });
}

}  // namespace

void RegisterCardHandlers(DispatchTable& table) {
  table.Add(9, {HandleCardSale, ReplyForm::Sale, sizeof(AddPhoneMoneyCardRequest), false});
}

}  // namespace marlo::topupd
