// The reconciliation of sales whose outcome is unknown: the network check
// worker asks the server, in its cycle, for the record of each such sale by
// its sale sequence number and attempt. Found, the entry is booked; not
// found once the server has answered, it is not booked. The operator is told
// each outcome once, one line per sale.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "client/core/journal/sale_journal.h"
#include "common/records.h"

namespace marlo {

// Asks the server for the logged-in account's sale: 0 when the server
// answered, with reply status 0 (found: record id, amount charged, balance,
// the record's type name and its carrier state as text) or 1 (none).
using SaleFinder = std::function<int(int32_t saleSeq, uint8_t attempt, AddMoneyReply* reply)>;

struct ReconciledSale {
  JournalEntry entry;  // as it now stands
  bool booked = false;
};

// Resolves the account's unknown entries, oldest first. An entry the server
// did not answer for stays unknown for the next cycle, and so does one it
// does not know yet that was sent less than `settleMs` ago: a request whose
// reply timed out may still be on its way through a slow server. At most
// `limit` entries are resolved in one call, so that their lines fit one
// notice.
std::vector<ReconciledSale> ReconcileJournal(SaleJournal& journal, int32_t accountId, const SaleFinder& find,
                                             size_t limit, int settleMs);

// "13800138000 50.00 元：已确认成功" / "……：未成交，可重新提交".
QString ReconcileLine(const JournalEntry& entry, bool booked);

// The notice of a cycle's outcomes: its title and one line per sale.
inline constexpr size_t kReconcileLinesPerNotice = 5;
MessageRecord ReconcileNotice(const std::vector<ReconciledSale>& sales, double timeStamp);

}  // namespace marlo
