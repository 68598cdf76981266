#include "client/shell/main/quick_topup.h"

#include <QLocale>

#include <cmath>

#include "client/core/sale/sale_report.h"
#include "client/core/state/client_state.h"

namespace marlo {
namespace {

bool AllDigits(const QString& text) {
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

std::optional<double> ParseAmount(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  const double value = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<TopUpRefusal> CheckQuickTopUp(const QString& numberText, const QString& amountText, int32_t* fen) {
  const QString number = numberText.trimmed();
  if (number.isEmpty()) return TopUpRefusal{QStringLiteral("请输入充值电话号码！"), TopUpField::Number};
  const TopUpRefusal noAmount{QStringLiteral("请输入充值金额！"), TopUpField::Amount, true};
  if (amountText.trimmed().isEmpty()) return noAmount;
  const std::optional<double> amount = ParseAmount(amountText);
  if (!amount)
    return TopUpRefusal{QStringLiteral("“%1”不是有效的金额").arg(amountText), TopUpField::Amount, false, true};
  if (*amount <= 0) return noAmount;
  // The limit the operator meets is "at most six"; seven passes although
  // the message asks for more than seven.
  if (number.size() <= 6)
    return TopUpRefusal{
        QStringLiteral("您输入的电话号码长度为：%1 ，请输入大于7位长度的电话号码！").arg(number.size()),
        TopUpField::Number};
  if (!AllDigits(number))
    return TopUpRefusal{QStringLiteral("手机号码只能包含数字，请输入正确的手机号码！"), TopUpField::Number};
  // The wire carries fen in 32 bits.
  if (*amount * 100 > 2147483647.0) return TopUpRefusal{QStringLiteral("充值金额超出范围！"), TopUpField::Amount};
  if (fen) *fen = YuanToFen(*amount);
  return std::nullopt;
}

int32_t YuanToFen(double yuan) { return static_cast<int32_t>(std::nearbyint(yuan * 100)); }

AddMoneyRequest BuildQuickTopUpRequest(ClientState& state, const QuickTopUpFields& fields) {
  AddMoneyRequest r{};
  r.itemId = 0;
  r.accountId = state.AccountID;
  SetText(r.target, fields.number.toStdString());
  r.amount = fields.fen;
  r.attempt = 0;
  SetText(r.detail2, fields.location.toStdString());
  SetText(r.detail3, fields.cardType.toStdString());
  r.kind = 1;
  r.subKind = CityIdOf(fields.button);
  SetRaw(r.payDigest, fields.payDigest);
  r.saleSeq = state.SaleSeq.fetch_add(1) + 1;
  return r;
}

std::optional<TopUpMessage> QuickTopUpMessage(int returnCode, const AddMoneyReply& reply, TopUpButton button) {
  const SaleReportRow& row =
      ReportRowOf(button == TopUpButton::Main ? SaleMember::QuickTopUpMain : SaleMember::QuickTopUpProvince);
  const std::optional<SaleMessage> message =
      SaleReportMessage(row, {returnCode, reply.status, reply.value, QString::fromStdString(GetText(reply.message))});
  if (!message) return std::nullopt;
  return TopUpMessage{message->text, message->caption};
}

}  // namespace marlo
