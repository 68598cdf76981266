// The phone top-up of the payment window without its widgets: the checks in
// their order, the request, and the question of the duplicate-order guard.
#pragma once

#include <QString>

#include <optional>

#include "client/payment/sale/sale_procedure.h"

namespace marlo {

enum class PhoneTopUpField { City, Number, Amount };

struct PhoneTopUpRefusal {
  QString text;
  PhoneTopUpField focus;
  bool clear = false;  // the amount box is emptied
};

// nullopt when the inputs pass; the amount in fen then goes to *fen.
std::optional<PhoneTopUpRefusal> CheckPhoneTopUp(bool citySelected, const QString& numberText,
                                                 const QString& amountText, int32_t* fen);

struct PhoneTopUpFields {
  int32_t accountId = 0;
  QString number;          // trimmed
  int32_t fen = 0;
  QString customerName;    // the customer name box
  QString location;        // the location display
  QString cardType;        // the card type display
  int32_t customerBalance = 0;  // fen, of the held customer information
  int32_t cityId = 0;
};
AddMoneyRequest BuildPhoneTopUpRequest(const PhoneTopUpFields& fields, const SaleCredentials& credentials);

// One row of a batch top-up: number (trimmed), yuan rounded to fen, the
// city of the top-up page, no customer details, never a confirmed repeat.
AddMoneyRequest BatchRowRequest(int32_t accountId, const QString& number, double yuan, int32_t cityId,
                                const SaleCredentials& credentials);

// The request sent once more after the operator confirmed a suspected
// duplicate: attempt number count + 1, everything else unchanged.
AddMoneyRequest RepeatedRequest(AddMoneyRequest request, int32_t count);
QString DuplicateOrderQuestion(int32_t count);

}  // namespace marlo
