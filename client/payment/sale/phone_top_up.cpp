/*
 * Checks the phone top-up inputs in a fixed order and builds the AddMoneyRequest that the top-up
 * page and batch rows send. CheckPhoneTopUp returns the first refusal with the field to focus, or
 * writes the amount. BuildPhoneTopUpRequest fills a zeroed request with kind 1, attempt 1 and the
 * city as subKind; BatchRowRequest reuses it with attempt 0, and RepeatedRequest and
 * DuplicateOrderQuestion serve the duplicate-order guard.
 */
#include "client/payment/sale/phone_top_up.h"

#include "client/core/text/wire_text.h"
#include "client/shell/main/quick_topup.h"

namespace marlo {

std::optional<PhoneTopUpRefusal> CheckPhoneTopUp(bool citySelected, const QString& numberText,
                                                 const QString& amountText, Money* amountOut,
                                                 const QString& customerName) {
  using F = PhoneTopUpField;
  // The order is city, empty number, missing or unreadable amount, too precise amount, number
  // characters, too large amount, customer name; so a number with letters and no amount is refused
  // for the amount first.
  if (!citySelected) return PhoneTopUpRefusal{QStringLiteral("请选择号码所在地！"), F::City};
  const QString number = numberText.trimmed();
  if (number.isEmpty()) return PhoneTopUpRefusal{QStringLiteral("请输入充值电话号码！"), F::Number};
  // Text that is no number counts as no amount.
  AmountProblem problem = AmountProblem::Missing;
  const std::optional<Money> amount = ReadSaleAmount(amountText, &problem);
  // Both of these refusals set clear, so the amount box is emptied.
  if (!amount && (problem == AmountProblem::Missing || problem == AmountProblem::NotANumber))
    return PhoneTopUpRefusal{QStringLiteral("请输入充值金额！"), F::Amount, true};
  if (!amount && problem == AmountProblem::TooPrecise) return PhoneTopUpRefusal{TooPreciseText(), F::Amount};
  // After trimming, only ASCII digits and '-' pass, so a space or a full-width digit inside the
  // number is refused.
  for (const QChar c : number)
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('-'))
      return PhoneTopUpRefusal{QStringLiteral("手机号码只能包含数字，请输入正确的手机号码！"), F::Number};
  // The wire carries fen in 32 bits.
  if (!amount) return PhoneTopUpRefusal{TooLargeText(), F::Amount};
  if (const std::optional<QString> unreadable = UnreadableText({{customerName, QStringLiteral("客户姓名")}}))
    return PhoneTopUpRefusal{*unreadable, F::CustomerName};
  if (amountOut) *amountOut = *amount;
  return std::nullopt;
}

std::optional<AddMoneyRequest> BuildPhoneTopUpRequest(const PhoneTopUpFields& f, const SaleCredentials& credentials,
                                                      QString* refusal) {
  // The amount is converted again, so no request is built from an amount beyond the 32-bit field
  // even when no check ran first.
  const std::optional<int32_t> fen = WireFen(f.amount);
  if (!fen) {
    if (refusal) *refusal = TooLargeText();
    return std::nullopt;
  }
  AddMoneyRequest r{};
  r.accountId = f.accountId;
  r.amount = *fen;
  // Attempt starts at 1; RepeatedRequest replaces it with count + 1 and BatchRowRequest with 0.
  r.attempt = 1;
  r.customerBalance = f.customerBalance;
  r.kind = 1;
  r.subKind = f.cityId;
  SetRaw(r.payDigest, credentials.payDigest);
  r.saleSeq = credentials.saleSeq;
  WireFields texts;
  texts.put(r.target, f.number, QStringLiteral("手机号码"))
      .put(r.detail1, f.customerName, QStringLiteral("客户姓名"))
      .put(r.detail2, f.location, QStringLiteral("归属地"))
      .put(r.detail3, f.cardType, QStringLiteral("卡类型"));
  if (texts.ok()) return r;
  if (refusal) *refusal = *texts.refusal();
  return std::nullopt;
}

std::optional<AddMoneyRequest> BatchRowRequest(int32_t accountId, const QString& number, Money amount,
                                               int32_t cityId, const SaleCredentials& credentials,
                                               QString* refusal) {
  PhoneTopUpFields fields;
  fields.accountId = accountId;
  // A batch row sets no name, location, card type or customer balance, so those go out empty or
  // zero.
  fields.number = number.trimmed();
  fields.amount = amount;
  fields.cityId = cityId;
  std::optional<AddMoneyRequest> request = BuildPhoneTopUpRequest(fields, credentials, refusal);
  if (request) request->attempt = 0;
  return request;
}

AddMoneyRequest RepeatedRequest(AddMoneyRequest request, int32_t count) {
  // With 2 earlier top-ups reported the request goes out with attempt 3; every other field is
  // kept.
  request.attempt = static_cast<uint8_t>(count + 1);
  return request;
}

QString DuplicateOrderQuestion(int32_t count) {
  // %1 becomes the count the server reported.
  return QStringLiteral("系统怀疑为重复订单，请在缴费记录里查询是否有缴费记录，该号码已经交过 %1 次，是否再次提交？")
      .arg(count);
}

}  // namespace marlo
