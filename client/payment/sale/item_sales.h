// The sales of catalog items without their widgets: the amounts as the
// operator types them and the requests of bills, QQ services, business
// handling (AddMQF) and prepaid cards (AddPhoneMoneyCard).
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "client/core/text/wire_text.h"
#include "client/payment/sale/sale_procedure.h"
#include "common/money.h"
#include "common/records.h"

namespace marlo {

// A whole number typed with or without thousands separators ("1,250"): a
// bill's whole yuan, a service's units. Nothing when it is no whole number
// (decimals, a sign, letters, full-width digits, more than twelve digits,
// nothing typed).
std::optional<int64_t> WholeNumber(const QString& text);
std::optional<Money> WholeAmount(const QString& text);
// A whole number typed for a sale, as its request carries it (a bill's yuan
// in fen, a service's units × 100): nothing when it passes (the value then
// goes to *amount), else the refusal: `missing` for nothing typed, no whole
// number or 0, `tooLarge` beyond the request's 32-bit field.
std::optional<QString> CheckWholeAmount(const QString& text, const QString& missing, const QString& tooLarge,
                                        Money* amount);
// "1250" shown as "1,250"; text that is no whole number stays as it is.
QString GroupedWholeNumber(const QString& text);

// A card type's face values, split at each comma, in their order.
QStringList FaceValues(const QString& list);

// An AddMQF sale: target, amount (fen, or units × 100), the item at offset
// 315, the texts at 128, 189 and 250 (all texts trimmed, each named as the
// page labels it), and the operator of a business order at offset 0.
struct ItemSaleFields {
  int32_t operatorId = 0;
  int32_t accountId = 0;
  TypedText target;
  Money amount;
  TypedText detail1;
  TypedText detail2;
  TypedText detail3;
  int32_t itemId = 0;
};
// Nothing when a text has no GBK form: *refusal names its field.
std::optional<AddMQFRequest> BuildItemSaleRequest(const ItemSaleFields& fields, const SaleCredentials& credentials,
                                                  QString* refusal);

// A prepaid card: kind 2 recharge card, 7 game point card.
inline constexpr int32_t kRechargeCardKind = 2;
inline constexpr int32_t kGameCardKind = 7;
struct CardSaleFields {
  int32_t typeId = 0;
  int32_t accountId = 0;
  QString typeName;
  Money faceValue;
  int32_t kind = kRechargeCardKind;
};
std::optional<AddPhoneMoneyCardRequest> BuildCardSaleRequest(const CardSaleFields& fields,
                                                             const SaleCredentials& credentials, QString* refusal);

// The result of an export's call as the procedure reports it.
SaleReply SaleReplyOf(int returnCode, const AddMoneyReply& reply);

}  // namespace marlo
