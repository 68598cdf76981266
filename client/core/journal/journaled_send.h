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

// The same for a request that may have left before (a run that ended before
// its outcome was recorded): journaled as booked, it is not sent again and
// the reply is the booking (return code 0, status 0, amount, balance, record);
// with its outcome unknown, it goes again under its own entry, and the server
// answers a repeat of a booked request as booked without booking it again.
// A request the server refused, or one never sent, goes as a new one.
int SendJournaledOnce(SaleJournal* journal, const char* kind, const AddMoneyRequest& request, Money amount,
                      AddMoneyReply* reply, const std::function<int(AddMoneyReply*)>& call);

}  // namespace marlo
