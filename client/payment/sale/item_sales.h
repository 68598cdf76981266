// The sales of catalog items without their widgets: the amounts as the
// operator types them and the requests of bills, QQ services, business
// handling (AddMQF) and prepaid cards (AddPhoneMoneyCard).
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "client/payment/sale/sale_procedure.h"
#include "common/records.h"

namespace marlo {

// A whole number typed with or without thousands separators ("1,250"):
// its value, nothing when it is no whole number or does not fit 32 bits
// once multiplied by 100.
std::optional<int32_t> WholeNumberTimes100(const QString& text);
// "1250" shown as "1,250"; text that is no whole number stays as it is.
QString GroupedWholeNumber(const QString& text);

// A card type's face values, split at each comma, in their order.
QStringList FaceValues(const QString& list);
// A face value text in fen; nothing when it does not read as a positive
// number that fits the wire.
std::optional<int32_t> FaceValueFen(const QString& text);

// An AddMQF sale: target, amount (fen or units × 100), the item at offset
// 315, the texts at 128, 189 and 250 (all texts trimmed), and the operator
// of a business order at offset 0.
struct ItemSaleFields {
  int32_t operatorId = 0;
  int32_t accountId = 0;
  QString target;
  int32_t amount = 0;
  QString detail1;
  QString detail2;
  QString detail3;
  int32_t itemId = 0;
};
AddMQFRequest BuildItemSaleRequest(const ItemSaleFields& fields, const SaleCredentials& credentials);

// A prepaid card: kind 2 recharge card, 7 game point card.
inline constexpr int32_t kRechargeCardKind = 2;
inline constexpr int32_t kGameCardKind = 7;
struct CardSaleFields {
  int32_t typeId = 0;
  int32_t accountId = 0;
  QString typeName;
  int32_t fen = 0;
  int32_t kind = kRechargeCardKind;
};
AddPhoneMoneyCardRequest BuildCardSaleRequest(const CardSaleFields& fields, const SaleCredentials& credentials);

// The result of an export's call as the procedure reports it.
SaleReply SaleReplyOf(int returnCode, const AddMoneyReply& reply);

}  // namespace marlo
