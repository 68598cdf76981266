// The AddMoney exchange, shared by the AddMoney export and the verification
// code check (which the server receives as an AddMoney with its own command).
#pragma once

#include <cstdint>

#include "common/records.h"

namespace marlo {

// Fills the account id (when 0) and the fingerprint, sends, and on a reply
// clears `reply` and copies the reply over it. 0, 4 (nothing sent) or 7 (no
// reply, or one too short to hold the result code; `reply` is then untouched).
int32_t SendAddMoney(AddMoneyRequest request, AddMoneyReply& reply, int32_t command, bool separate);

}  // namespace marlo
