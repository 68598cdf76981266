// Every request of a sale leaves through here: the journal entry is written
// (and on disk) first, the export is called, and the entry takes the outcome.
#pragma once

#include <cstdint>
#include <functional>

#include "common/money.h"
#include "common/records.h"

namespace marlo {

class SaleJournal;

// `call` makes the export's call with `request` as given and returns its
// return code; `amount` is what the sale costs, journaled with it. The journal is the running program's (none: the sale goes
// unjournaled, as it would without a local database).
int SendJournaled(const char* kind, const AddMoneyRequest& request, Money amount, AddMoneyReply* reply,
                  const std::function<int(AddMoneyReply*)>& call);
int SendJournaled(SaleJournal* journal, const char* kind, const AddMoneyRequest& request, Money amount,
                  AddMoneyReply* reply, const std::function<int(AddMoneyReply*)>& call);

}  // namespace marlo
