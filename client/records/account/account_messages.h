// What the account windows tell the operator after a commission withdrawal
// or a card deposit, and the requests they send: plain functions, so the
// messages for every return code and result are checked without a screen.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "client/platform/message_boxes.h"
#include "common/records.h"

class QWidget;

namespace marlo {

// One box to show: its kind (information or error), caption (empty for the
// standard one) and text.
struct AccountMessage {
  ui::BoxKind kind = ui::BoxKind::Info;
  QString caption;
  QString text;
};
void ShowAccountMessage(const AccountMessage& message, QWidget* parent);

// Command codes of the account movements sent through AddMoney.
inline constexpr int32_t kCardDepositCommand = 12;
inline constexpr int32_t kCommissionCommand = 14;
inline constexpr int32_t kAccountListCommand = 152;

// The library's return code for a request that went out without an answer.
inline constexpr uint8_t kSentWithoutReply = 7;

// Fen as yuan with two decimals: 975 -> "9.75".
QString FenAsYuanText(int64_t fen);

AddMoneyRequest BuildCommissionRequest(int32_t accountId);
AccountMessage CommissionOutcome(uint8_t returnCode, const AddMoneyReply& reply);

// The deposit request with the card number and PIN trimmed; nothing, with
// *error set, when either holds a character the server's code page lacks.
std::optional<AddMoneyRequest> BuildCardDepositRequest(int32_t accountId, const QString& cardNo, const QString& pin,
                                                       QString* error);
AccountMessage CardDepositOutcome(uint8_t returnCode, const AddMoneyReply& reply);

}  // namespace marlo
