#include "client/payment/sale/phone_top_up.h"

#include "client/shell/main/quick_topup.h"

namespace marlo {

std::optional<PhoneTopUpRefusal> CheckPhoneTopUp(bool citySelected, const QString& numberText,
                                                 const QString& amountText, int32_t* fen) {
  using F = PhoneTopUpField;
  if (!citySelected) return PhoneTopUpRefusal{QStringLiteral("请选择号码所在地！"), F::City};
  const QString number = numberText.trimmed();
  if (number.isEmpty()) return PhoneTopUpRefusal{QStringLiteral("请输入充值电话号码！"), F::Number};
  // Text that is no number counts as no amount, and so does an amount that
  // comes to less than half a fen: it would go out as a sale of nothing.
  const std::optional<double> amount = ParseAmount(amountText);
  if (!amount || *amount <= 0 || (*amount * 100 <= 2147483647.0 && YuanToFen(*amount) <= 0)) return PhoneTopUpRefusal{QStringLiteral("请输入充值金额！"), F::Amount, true};
  for (const QChar c : number)
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('-'))
      return PhoneTopUpRefusal{QStringLiteral("手机号码只能包含数字，请输入正确的手机号码！"), F::Number};
  // The wire carries fen in 32 bits.
  if (*amount * 100 > 2147483647.0) return PhoneTopUpRefusal{QStringLiteral("充值金额超出范围！"), F::Amount};
  if (fen) *fen = YuanToFen(*amount);
  return std::nullopt;
}

AddMoneyRequest BuildPhoneTopUpRequest(const PhoneTopUpFields& f, const SaleCredentials& credentials) {
  AddMoneyRequest r{};
  r.accountId = f.accountId;
  SetText(r.target, f.number.toStdString());
  r.amount = f.fen;
  r.attempt = 1;
  SetText(r.detail1, f.customerName.toStdString());
  SetText(r.detail2, f.location.toStdString());
  SetText(r.detail3, f.cardType.toStdString());
  r.customerBalance = f.customerBalance;
  r.kind = 1;
  r.subKind = f.cityId;
  SetRaw(r.payDigest, credentials.payDigest);
  r.saleSeq = credentials.saleSeq;
  return r;
}

AddMoneyRequest BatchRowRequest(int32_t accountId, const QString& number, double yuan, int32_t cityId,
                                const SaleCredentials& credentials) {
  PhoneTopUpFields fields;
  fields.accountId = accountId;
  fields.number = number.trimmed();
  fields.fen = YuanToFen(yuan);
  fields.cityId = cityId;
  AddMoneyRequest request = BuildPhoneTopUpRequest(fields, credentials);
  request.attempt = 0;
  return request;
}

AddMoneyRequest RepeatedRequest(AddMoneyRequest request, int32_t count) {
  request.attempt = static_cast<uint8_t>(count + 1);
  return request;
}

QString DuplicateOrderQuestion(int32_t count) {
  return QStringLiteral("系统怀疑为重复订单，请在缴费记录里查询是否有缴费记录，该号码已经交过 %1 次，是否再次提交？")
      .arg(count);
}

}  // namespace marlo
