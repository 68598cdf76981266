// The number page's logic without widgets: the number pattern of the masked
// box, the search condition, and the requests of a number card and a bid.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "common/money.h"
#include "common/records.h"

namespace marlo {

// The pattern box's text: 11 digit cells with a blank between cells, so the
// digit of cell k (1..11) stands at text position 2k-1. The 11-character
// LIKE pattern with "_" for every empty cell; empty when no cell is filled.
QString NumberPattern(const QString& boxText);

struct NumberFilter {
  QString pattern;        // edtPhone's text as the box shows it
  QString kind;           // cmbPhoneKind: "-", "公有", "私有" or nothing
  bool wonOnly = false;   // ckbZB: the numbers this agent won in an auction
  QString operatorValue;  // cmbYYS: the chosen operator's MainID; "0" or empty for "-"
};

// The condition of the search, the account's id and the login's false token
// put in as decimal text and token.
QString NumberCondition(const NumberFilter& filter, const std::string& falseToken, int accountId);

// A number card: the number's row and what the customer dialog holds.
struct NumberCardFields {
  int32_t accountId = 0;
  int32_t numberId = 0;
  QString number;
  Money price;
  QString customerName;
  QString remark;
  QString idNumber;
  QString address;
  QString contactPhone;
  QString simNumber;
  bool planChosen = false;
  int32_t planId = 0;
  QString planName;
};
// Nothing when a text has no GBK form or the price does not fit the wire:
// *refusal says which.
std::optional<AddPhoneNumRequest> BuildNumberCardRequest(const NumberCardFields& fields, QString* refusal);

// A bid: no pay password and no sale sequence number. Nothing as above.
std::optional<AddMQFRequest> BuildBidRequest(int32_t accountId, const QString& number, Money offer, int32_t numberId,
                                             QString* refusal);

}  // namespace marlo
