// The same-number rule: a second sale to the same target within the
// configured minutes is suspected to be a duplicate order. The client either
// tells the operator the minutes (attempt number 0: the main window's quick
// top-up) or asks whether to send again, telling how many sales of the number
// stand (attempt 1 or more: the payment window); a resubmission whose attempt
// number exceeds that count goes through.
#pragma once

#include <cstdint>
#include <string_view>

#include "server/db/database.h"

namespace marlo::topupd {

// Sales of the kind to the target by the account within the last minutes that
// still stand (neither failed nor reversed).
int64_t CountRecentSales(Connection& c, int64_t accountId, int32_t saleKind,
                         std::string_view target, int minutes);

// Throws Refused (8) with the minutes or the count at offset 4 when the rule
// stops the sale. minutes 0 turns the rule off.
void CheckSameNumber(Connection& c, int minutes, int64_t accountId, int32_t saleKind,
                     std::string_view target, uint8_t attempt);

}  // namespace marlo::topupd
