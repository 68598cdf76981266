#include "client/shell/main/quick_topup.h"

#include <QLocale>

#include <cmath>

#include "client/core/state/client_state.h"

namespace marlo {
namespace {

const QString kFailed = QStringLiteral("充值失败");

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
  state.SaleSeq += 1;
  r.saleSeq = state.SaleSeq;
  return r;
}

std::optional<TopUpMessage> QuickTopUpMessage(int returnCode, const AddMoneyReply& reply, TopUpButton button) {
  if (returnCode == 7)
    return TopUpMessage{QStringLiteral("命令已发送，请查看交易流水是否有缴费成功！"), QStringLiteral("系统提示")};
  if (returnCode != 0) return TopUpMessage{QStringLiteral("充值失败: %1").arg(returnCode), kFailed};
  switch (reply.status) {
    case 0:
      return std::nullopt;
    case 2:
      return TopUpMessage{button == TopUpButton::Main ? QStringLiteral("系统维护，请留意公告！")
                                                      : QStringLiteral("运营商充值账户余额不足！"),
                          kFailed};
    case 3:
      return TopUpMessage{QStringLiteral("账户余额不足！"), kFailed};
    case 6:
      return TopUpMessage{QStringLiteral("暂不支持该运营商的缴费！"), kFailed};
    case 7:
      return TopUpMessage{QStringLiteral("连接该运营商设备失败！"), kFailed};
    case 8:
      return TopUpMessage{QStringLiteral("同一号码在 %1 分钟内不能重复充值！").arg(reply.value), kFailed};
    case 10:
      return TopUpMessage{QStringLiteral("该帐号不能在此计算机缴费，请与服务商联系！"), kFailed};
    case 30:
      return TopUpMessage{QStringLiteral("缴费金额不符！"), kFailed};
    default:
      return TopUpMessage{QStringLiteral("充值失败！%1").arg(reply.status), kFailed};
  }
}

}  // namespace marlo
