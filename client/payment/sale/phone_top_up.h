// The phone top-up of the payment window without its widgets: the checks in
// their order, the request, and the question of the duplicate-order guard.
#pragma once

#include <QString>

#include <optional>

#include "client/payment/sale/sale_procedure.h"
#include "common/money.h"

namespace marlo {

enum class PhoneTopUpField { City, Number, Amount, CustomerName };

struct PhoneTopUpRefusal {
  QString text;
  PhoneTopUpField focus;
  bool clear = false;  // the amount box is emptied
};

// nullopt when the inputs pass; the amount then goes to *amount.
std::optional<PhoneTopUpRefusal> CheckPhoneTopUp(bool citySelected, const QString& numberText,
                                                 const QString& amountText, Money* amount,
                                                 const QString& customerName = QString());

struct PhoneTopUpFields {
  int32_t accountId = 0;
  QString number;          // trimmed
  Money amount;            // passed ReadSaleAmount
  QString customerName;    // the customer name box
  QString location;        // the location display
  QString cardType;        // the card type display
  int32_t customerBalance = 0;  // fen, of the held customer information
  int32_t cityId = 0;
};
// Nothing when a text has no GBK form: *refusal names its field.
std::optional<AddMoneyRequest> BuildPhoneTopUpRequest(const PhoneTopUpFields& fields,
                                                      const SaleCredentials& credentials, QString* refusal);

// One row of a batch top-up: number (trimmed), the amount the grid shows,
// the city of the top-up page, no customer details, never a confirmed
// repeat.
std::optional<AddMoneyRequest> BatchRowRequest(int32_t accountId, const QString& number, Money amount,
                                               int32_t cityId, const SaleCredentials& credentials,
                                               QString* refusal);

// The request sent once more after the operator confirmed a suspected
// duplicate: attempt number count + 1, everything else unchanged.
AddMoneyRequest RepeatedRequest(AddMoneyRequest request, int32_t count);
QString DuplicateOrderQuestion(int32_t count);

}  // namespace marlo
