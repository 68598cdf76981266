/*
 * begin writes the journal entry before the export call, and finish records the return code and
 * reply after it. SendJournaledOnce first looks the same sale up, then replays a booked outcome
 * without calling, reuses an entry it can reopen, or starts a fresh one.
 */
#include "client/core/journal/journaled_send.h"

#include "client/core/data/pub_data.h"
#include "client/core/journal/sale_journal.h"

namespace marlo {

int SendJournaled(const char* kind, const AddMoneyRequest& request, Money amount, AddMoneyReply* reply,
                  const std::function<int(AddMoneyReply*)>& call) {
  TdmPubData* module = dmPubData();
  return SendJournaled(module ? &module->journal : nullptr, kind, request, amount, reply, call);
}

int SendJournaled(SaleJournal* journal, const char* kind, const AddMoneyRequest& request, Money amount,
                  AddMoneyReply* reply, const std::function<int(AddMoneyReply*)>& call) {
  // Without a journal the id is 0 and nothing is recorded, but the call still goes out.
  const int64_t id = journal ? journal->begin(JournalSaleOf(kind, request, amount)) : 0;
  const int rc = call(reply);
  if (journal) journal->finish(id, rc, *reply);
  return rc;
}

int SendJournaledOnce(SaleJournal* journal, const char* kind, const AddMoneyRequest& request, Money amount,
                      AddMoneyReply* reply, const std::function<int(AddMoneyReply*)>& call) {
  const std::optional<JournalEntry> before =
      journal ? journal->find(JournalSaleOf(kind, request, amount)) : std::nullopt;
  if (before && before->state == JournalState::Booked) {
    *reply = AddMoneyReply{};
    reply->value = before->charged;
    reply->balance = before->balance;
    reply->recordId = before->recordId;
    return 0;
  }
  if (before && journal->reopen(before->id)) {
    const int rc = call(reply);
    journal->finish(before->id, rc, *reply);
    return rc;
  }
  return SendJournaled(journal, kind, request, amount, reply, call);
}

}  // namespace marlo
