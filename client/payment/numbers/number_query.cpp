/*
 * Functions without widgets behind the number page. NumberPattern turns the masked box text into a
 * LIKE pattern, and NumberCondition joins it with the kind, won-only and operator filters into the
 * search condition. The two request builders turn the price into wire fen and copy the texts
 * through WireFields. On failure they return nothing and write the refusal message.
 */
#include "client/payment/numbers/number_query.h"

#include "client/core/text/wire_text.h"
#include "client/shell/main/quick_topup.h"

namespace marlo {
namespace {

// One cell per digit of the 11-digit number.
constexpr int kCells = 11;
constexpr int32_t kNumberSaleKind = 5;

// Only ASCII 0 to 9 count; other Unicode digits do not.
bool IsAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Empty text is not a whole number, so an empty operator value adds no clause.
bool IsWholeNumber(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (!IsAsciiDigit(c)) return false;
  return true;
}

}  // namespace

QString NumberPattern(const QString& boxText) {
  // A blank box, such as an untouched mask of spaces, gives no pattern.
  if (boxText.trimmed().isEmpty()) return {};
  QString pattern(kCells, QLatin1Char('_'));
  bool any = false;
  for (int cell = 0; cell < kCells; ++cell) {
    // Cell k sits at index 2k counted from 0. The text "1 3 8" fills cells 0, 1 and 2, giving
    // "138________".
    const int at = 2 * cell;  // text position 2k-1 of cell k, counted from 1
    if (at < boxText.size() && IsAsciiDigit(boxText.at(at))) {
      pattern[cell] = boxText.at(at);
      any = true;
    }
  }
  // A box with no digit in any cell adds no LIKE clause.
  return any ? pattern : QString();
}

QString NumberCondition(const NumberFilter& f, const std::string& falseToken, int accountId) {
  const QString account = QString::number(accountId);
  // Only State 0 rows are searched, whatever the filters.
  QString condition = QStringLiteral(" State = 0 ");
  // Won-only overrides the kind box: public numbers not in auction that are held by this account.
  if (f.wonOnly) {
    condition += QStringLiteral(" and  PhoneKind=0 and IsJP=") + QString::fromStdString(falseToken) +
                 QStringLiteral(" and tJMYH_MainID=") + account;
  } else if (f.kind == QStringLiteral("公有")) {
    condition += QStringLiteral(" and PhoneKind=0 ");
  } else if (f.kind == QStringLiteral("私有")) {
    condition += QStringLiteral(" and  tJMYH_MainID=") + account;
  } else {
    condition += QStringLiteral(" and (PhoneKind=0 or tJMYH_MainID=") + account + QStringLiteral(") ");
  }
  // Only digits and "_" come out of the pattern: nothing to quote.
  if (const QString pattern = NumberPattern(f.pattern); !pattern.isEmpty())
    condition += QStringLiteral(" and PhoneNum like '") + pattern + QStringLiteral("'");
  // The operator's value is its MainID; anything else is no operator.
  if (IsWholeNumber(f.operatorValue) && f.operatorValue != QStringLiteral("0"))
    condition += QStringLiteral(" and tYYS_MainID = ") + f.operatorValue;
  return condition;
}

template <class Request>
std::optional<Request> Refused(QString* refusal, const QString& why) {
  if (refusal) *refusal = why;
  return std::nullopt;
}

std::optional<AddPhoneNumRequest> BuildNumberCardRequest(const NumberCardFields& f, QString* refusal) {
  // A price that does not fit the wire is refused before any text is checked.
  const std::optional<int32_t> price = WireFen(f.price);
  if (!price) return Refused<AddPhoneNumRequest>(refusal, TooLargeText());
  AddPhoneNumRequest r{};
  r.base.accountId = f.accountId;
  r.base.amount = *price;
  r.base.kind = kNumberSaleKind;
  r.numberId = f.numberId;
  WireFields texts;
  // WireFields records a failed text; ok() and refusal() are checked once after all the puts.
  texts.put(r.base.target, f.number, QStringLiteral("手机号码"))
      .put(r.base.detail1, f.customerName, QStringLiteral("客户姓名"))
      .put(r.base.detail3, f.remark.trimmed(), QStringLiteral("备注"));
  // Without a chosen plan, planName and planId keep the zeroes from r{}.
  if (f.planChosen) {
    texts.put(r.planName, f.planName, QStringLiteral("套餐"));
    r.planId = f.planId;
  }
  texts.put(r.idNumber, f.idNumber, QStringLiteral("身份证号"))
      .put(r.address, f.address, QStringLiteral("联系地址"))
      .put(r.contactPhone, f.contactPhone, QStringLiteral("联系电话"))
      .put(r.simNumber, f.simNumber.trimmed(), QStringLiteral("SIM卡号"));
  if (!texts.ok()) return Refused<AddPhoneNumRequest>(refusal, *texts.refusal());
  return r;
}

std::optional<AddMQFRequest> BuildBidRequest(int32_t accountId, const QString& number, Money offer, int32_t numberId,
                                             QString* refusal) {
  const std::optional<int32_t> fen = WireFen(offer);
  if (!fen) return Refused<AddMQFRequest>(refusal, TooLargeText());
  AddMQFRequest r{};
  r.accountId = accountId;
  r.amount = *fen;
  // attempt starts at 0, and subKind carries the number's MainID.
  r.attempt = 0;
  r.kind = kNumberSaleKind;
  r.subKind = numberId;
  WireFields texts;
  texts.put(r.target, number.trimmed(), QStringLiteral("手机号码"));
  if (!texts.ok()) return Refused<AddMQFRequest>(refusal, *texts.refusal());
  return r;
}

}  // namespace marlo
