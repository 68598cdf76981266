#include "client/payment/numbers/number_query.h"

namespace marlo {
namespace {

constexpr int kCells = 11;
constexpr int32_t kNumberSaleKind = 5;

bool IsAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool IsWholeNumber(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (!IsAsciiDigit(c)) return false;
  return true;
}

}  // namespace

QString NumberPattern(const QString& boxText) {
  if (boxText.trimmed().isEmpty()) return {};
  QString pattern(kCells, QLatin1Char('_'));
  bool any = false;
  for (int cell = 0; cell < kCells; ++cell) {
    const int at = 2 * cell;  // text position 2k-1 of cell k, counted from 1
    if (at < boxText.size() && IsAsciiDigit(boxText.at(at))) {
      pattern[cell] = boxText.at(at);
      any = true;
    }
  }
  return any ? pattern : QString();
}

QString NumberCondition(const NumberFilter& f, const std::string& falseToken, int accountId) {
  const QString account = QString::number(accountId);
  QString condition = QStringLiteral(" State = 0 ");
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

AddPhoneNumRequest BuildNumberCardRequest(const NumberCardFields& f) {
  AddPhoneNumRequest r{};
  r.base.accountId = f.accountId;
  SetText(r.base.target, f.number.toStdString());
  r.base.amount = f.priceFen;
  SetText(r.base.detail1, f.customerName.toStdString());
  SetText(r.base.detail3, f.remark.trimmed().toStdString());
  r.base.kind = kNumberSaleKind;
  r.numberId = f.numberId;
  if (f.planChosen) {
    SetText(r.planName, f.planName.toStdString());
    r.planId = f.planId;
  }
  SetText(r.idNumber, f.idNumber.toStdString());
  SetText(r.address, f.address.toStdString());
  SetText(r.contactPhone, f.contactPhone.toStdString());
  SetText(r.simNumber, f.simNumber.trimmed().toStdString());
  return r;
}

AddMQFRequest BuildBidRequest(int32_t accountId, const QString& number, int32_t offerFen, int32_t numberId) {
  AddMQFRequest r{};
  r.accountId = accountId;
  SetText(r.target, number.trimmed().toStdString());
  r.amount = offerFen;
  r.attempt = 0;
  r.kind = kNumberSaleKind;
  r.subKind = numberId;
  return r;
}

}  // namespace marlo
