/*
 * Checks the quick top-up's number and amount, builds the AddMoney request and picks the message
 * for a sale's result, all without touching widgets. CheckQuickTopUp reads the amount through
 * ReadSaleAmount. BuildQuickTopUpRequest turns the amount into 32-bit fen with WireFen and the
 * texts into wire fields. It raises the shared SaleSeq only after every refusal is passed.
 * QuickTopUpMessage picks the report row by button and gives nothing for a sale that went through.
 */
#include "client/shell/main/quick_topup.h"

#include "client/core/sale/sale_report.h"
#include "client/core/state/client_state.h"
#include "client/core/text/wire_text.h"

namespace marlo {
namespace {

// Only ASCII 0-9 pass. Empty text passes too, so callers must reject it first.
bool AllDigits(const QString& text) {
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

// why may be null. A parse failure is mapped to a problem first, then a zero amount, then an
// amount whose fen does not fit the wire field.
std::optional<Money> ReadSaleAmount(const QString& text, AmountProblem* why) {
  const auto fail = [why](AmountProblem problem) -> std::optional<Money> {
    if (why) *why = problem;
    return std::nullopt;
  };
  MoneyError error = MoneyError::Empty;
  const std::optional<Money> amount = ParseYuan(text.trimmed().toStdString(), &error);
  if (!amount) {
    switch (error) {
      case MoneyError::Empty:
      case MoneyError::Signed: return fail(AmountProblem::Missing);
      case MoneyError::NotDecimal: return fail(AmountProblem::NotANumber);
      case MoneyError::TooManyDecimals: return fail(AmountProblem::TooPrecise);
      case MoneyError::TooLarge: return fail(AmountProblem::TooLarge);
    }
  }
  // "0" and "0.00" parse, but they are not positive, so they count as Missing.
  if (!amount->positive()) return fail(AmountProblem::Missing);
  if (!WireFen(*amount)) return fail(AmountProblem::TooLarge);
  return amount;
}

QString TooPreciseText() { return QStringLiteral("充值金额最多只能有两位小数！"); }
QString TooLargeText() { return QStringLiteral("充值金额超出范围！"); }

// The amount is read before the number's length and digits are checked. So "12" with the amount
// "abc" gets the amount's error first. The too-large amount is reported last of all.
std::optional<TopUpRefusal> CheckQuickTopUp(const QString& numberText, const QString& amountText, Money* amountOut) {
  const QString number = numberText.trimmed();
  if (number.isEmpty()) return TopUpRefusal{QStringLiteral("请输入充值电话号码！"), TopUpField::Number};
  AmountProblem problem = AmountProblem::Missing;
  const std::optional<Money> amount = ReadSaleAmount(amountText, &problem);
  if (!amount && problem == AmountProblem::Missing)
    return TopUpRefusal{QStringLiteral("请输入充值金额！"), TopUpField::Amount, true};
  if (!amount && problem == AmountProblem::NotANumber)
    return TopUpRefusal{QStringLiteral("“%1”不是有效的金额").arg(amountText), TopUpField::Amount, false, true};
  if (!amount && problem == AmountProblem::TooPrecise) return TopUpRefusal{TooPreciseText(), TopUpField::Amount};
  // The limit the operator meets is "at most six"; seven passes although
  // the message asks for more than seven.
  if (number.size() <= 6)
    return TopUpRefusal{
        QStringLiteral("您输入的电话号码长度为：%1 ，请输入大于7位长度的电话号码！").arg(number.size()),
        TopUpField::Number};
  if (!AllDigits(number))
    return TopUpRefusal{QStringLiteral("手机号码只能包含数字，请输入正确的手机号码！"), TopUpField::Number};
  // The wire carries fen in 32 bits.
  if (!amount) return TopUpRefusal{TooLargeText(), TopUpField::Amount};
  if (amountOut) *amountOut = *amount;
  return std::nullopt;
}

// Fails before anything else when the amount has no 32-bit fen form.
std::optional<AddMoneyRequest> BuildQuickTopUpRequest(ClientState& state, const QuickTopUpFields& fields,
                                                      QString* refusal) {
  const std::optional<int32_t> fen = WireFen(fields.amount);
  if (!fen) {
    if (refusal) *refusal = TooLargeText();
    return std::nullopt;
  }
  AddMoneyRequest r{};
  r.itemId = 0;
  r.accountId = state.AccountID;
  r.amount = *fen;
  r.attempt = 0;
  WireFields texts;
  texts.put(r.target, fields.number, QStringLiteral("手机号"))
      .put(r.detail2, fields.location, QStringLiteral("归属地"))
      .put(r.detail3, fields.cardType, QStringLiteral("卡类型"));
  // A text without a wire form stops the build here, so SaleSeq stays untouched.
  if (!texts.ok()) {
    if (refusal) *refusal = *texts.refusal();
    return std::nullopt;
  }
  r.kind = 1;
  // subKind carries the button's value: 1, 4 or 5.
  r.subKind = CityIdOf(fields.button);
  SetRaw(r.payDigest, fields.payDigest);
  // fetch_add returns the old value, so the request gets the new one. For example, SaleSeq 41
  // gives 42 in both the request and the state.
  r.saleSeq = state.SaleSeq.fetch_add(1) + 1;
  return r;
}

// Both province buttons share one report row.
std::optional<TopUpMessage> QuickTopUpMessage(int returnCode, const AddMoneyReply& reply, TopUpButton button) {
  const SaleReportRow& row =
      ReportRowOf(button == TopUpButton::Main ? SaleMember::QuickTopUpMain : SaleMember::QuickTopUpProvince);
  const std::optional<SaleMessage> message =
      SaleReportMessage(row, {returnCode, reply.status, reply.value, QString::fromStdString(GetText(reply.message))});
  if (!message) return std::nullopt;
  return TopUpMessage{message->text, message->caption};
}

}  // namespace marlo
