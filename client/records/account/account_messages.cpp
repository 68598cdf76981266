#include "client/records/account/account_messages.h"

#include "common/text.h"

namespace marlo {

namespace {

QString TrimmedReplyText(const AddMoneyReply& reply) {
  return QString::fromStdString(Trim(GetText(reply.text1)));
}

}  // namespace

void ShowAccountMessage(const AccountMessage& message, QWidget* parent) {
  if (message.kind == ui::BoxKind::Error) ui::ErrorBox(message.text, message.caption, parent);
  else ui::InfoBox(message.text, message.caption, parent);
}

QString FenAsYuanText(int64_t fen) { return QString::number(static_cast<double>(fen) / 100.0, 'f', 2); }

AddMoneyRequest BuildCommissionRequest(int32_t accountId) {
  AddMoneyRequest request{};
  request.accountId = accountId;
  return request;
}

AccountMessage CommissionOutcome(uint8_t returnCode, const AddMoneyReply& reply) {
  if (returnCode != 0) return {ui::BoxKind::Info, {}, QStringLiteral("失败，请重试")};
  if (reply.status != 0)
    return {ui::BoxKind::Error, {}, QStringLiteral("提取佣金失败: ") + TrimmedReplyText(reply)};
  return {ui::BoxKind::Info, {}, QStringLiteral("提取佣金成功，请点刷新按钮查看最新余额！")};
}

std::optional<AddMoneyRequest> BuildCardDepositRequest(int32_t accountId, const QString& cardNo, const QString& pin,
                                                       QString* error) {
  AddMoneyRequest request{};
  request.accountId = accountId;
  if (!SetText(request.detail1, Trim(cardNo.toStdString()))) {
    if (error) *error = QStringLiteral("卡号含有无法识别的字符！");
    return std::nullopt;
  }
  if (!SetText(request.detail2, Trim(pin.toStdString()))) {
    if (error) *error = QStringLiteral("卡密含有无法识别的字符！");
    return std::nullopt;
  }
  return request;
}

AccountMessage CardDepositOutcome(uint8_t returnCode, const AddMoneyReply& reply) {
  // The request went out but no answer came: the card may have been used.
  if (returnCode == kSentWithoutReply)
    return {ui::BoxKind::Info, {}, QStringLiteral("命令已发送，请查看交易流水是否有缴费成功！")};
  if (returnCode != 0)
    return {ui::BoxKind::Info, QStringLiteral("充值失败"), QStringLiteral("充值失败: ") + QString::number(returnCode)};
  if (reply.status != 0) return {ui::BoxKind::Error, {}, TrimmedReplyText(reply)};
  return {ui::BoxKind::Info, {},
          QStringLiteral("充值成功，充值金额：") + FenAsYuanText(reply.value) + QStringLiteral(" 账户余额：") +
              FenAsYuanText(reply.balance)};
}

}  // namespace marlo
