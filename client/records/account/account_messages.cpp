/*
 * Turns AddMoney return codes and replies into AccountMessage values, and builds the AddMoney
 * requests for a commission withdrawal and a card deposit. Each outcome function tests the return
 * code before the reply's status, so a failed call never reads the reply. ShowAccountMessage shows
 * an error box or an information box according to the message's kind.
 */
#include "client/records/account/account_messages.h"

#include "client/core/text/wire_text.h"
#include "common/money.h"
#include "common/text.h"

namespace marlo {

namespace {

QString TrimmedReplyText(const AddMoneyReply& reply) {
  // The reply's text1 is converted with GetText and trimmed before it is shown.
  return QString::fromStdString(Trim(GetText(reply.text1)));
}

}  // namespace

void ShowAccountMessage(const AccountMessage& message, QWidget* parent) {
  if (message.kind == ui::BoxKind::Error) ui::ErrorBox(message.text, message.caption, parent);
  else ui::InfoBox(message.text, message.caption, parent);
}

// For example, 975 fen gives "9.75" through Money::FromFen and FormatYuan.
QString FenAsYuanText(int64_t fen) { return QString::fromStdString(FormatYuan(Money::FromFen(fen))); }

AddMoneyRequest BuildCommissionRequest(int32_t accountId) {
  // The request is zero-initialized, and only the account id is set for a withdrawal.
  AddMoneyRequest request{};
  request.accountId = accountId;
  return request;
}

AccountMessage CommissionOutcome(uint8_t returnCode, const AddMoneyReply& reply) {
  // A failed call is shown as information with a retry prompt, not as an error.
  if (returnCode != 0) return {ui::BoxKind::Info, {}, QStringLiteral("失败，请重试")};
  if (reply.status != 0)
    return {ui::BoxKind::Error, {}, QStringLiteral("提取佣金失败: ") + TrimmedReplyText(reply)};
  return {ui::BoxKind::Info, {}, QStringLiteral("提取佣金成功，请点刷新按钮查看最新余额！")};
}

std::optional<AddMoneyRequest> BuildCardDepositRequest(int32_t accountId, const QString& cardNo, const QString& pin,
                                                       QString* error) {
  AddMoneyRequest request{};
  request.accountId = accountId;
  WireFields fields;
  // WireFields checks each trimmed value as it is put. When one fails, ok() is false and refusal()
  // names the field by its Chinese label.
  fields.put(request.detail1, QString::fromStdString(Trim(cardNo.toStdString())), QStringLiteral("卡号"))
      .put(request.detail2, QString::fromStdString(Trim(pin.toStdString())), QStringLiteral("卡密"));
  if (!fields.ok()) {
    // error may be null, and the refusal is then dropped.
    if (error) *error = *fields.refusal();
    return std::nullopt;
  }
  return request;
}

AccountMessage CardDepositOutcome(uint8_t returnCode, const AddMoneyReply& reply) {
  // The request went out but no answer came: the card may have been used.
  if (returnCode == kSentWithoutReply)
    return {ui::BoxKind::Info, {}, QStringLiteral("命令已发送，请查看交易流水是否有缴费成功！")};
  // This test comes after kSentWithoutReply, because code 7 would otherwise be shown as a plain
  // failure.
  if (returnCode != 0)
    return {ui::BoxKind::Info, QStringLiteral("充值失败"), QStringLiteral("充值失败: ") + QString::number(returnCode)};
  if (reply.status != 0) return {ui::BoxKind::Error, {}, TrimmedReplyText(reply)};
  // value and balance are both in fen; a value of 5000 shows as "50.00".
  return {ui::BoxKind::Info, {},
          QStringLiteral("充值成功，充值金额：") + FenAsYuanText(reply.value) + QStringLiteral(" 账户余额：") +
              FenAsYuanText(reply.balance)};
}

}  // namespace marlo
