// Money put into (or, between an agent and its sub-distributors, taken out
// of) an account outside a sale: one tCZRecord row with every balance change.
#pragma once

#include <cstdint>
#include <string>

#include "server/db/database.h"
#include "server/sale/ledger.h"

namespace marlo::topupd {

enum DepositKind : int32_t {
  kOpeningDeposit = 0,
  kDepositCard = 12,
  kCommissionMove = 14,
  kSubTransfer = 16,
};

// Adds fen (negative: takes it) to the account and writes the record; throws
// Refused (3) when the balance would go below zero.
Booking BookDeposit(Connection& c, int64_t accountId, int64_t fen, DepositKind kind,
                    const std::string& typeName, const std::string& memo);

}  // namespace marlo::topupd
