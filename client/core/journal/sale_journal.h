// The local sale journal: every sale the counter sends is written here before
// its request leaves (table tSaleJournal of clidata.db, WAL, synchronous FULL)
// and updated with its outcome when the reply comes. A sale whose outcome is
// unknown (no reply, or the program ended while it was on its way) is later
// resolved with the server by the network check worker.
//
// This class is the only code that writes the table. Any thread may call it;
// its statements run one at a time on a connection of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/data/sqlite_file.h"
#include "common/money.h"
#include "common/records.h"

namespace marlo {

enum class JournalState {
  Sent = 0,       // written, the request on its way
  Unknown = 1,    // sent, no reply: the server may or may not have booked it
  Booked = 2,     // the server booked it
  NotBooked = 3,  // refused by the server, or it never left
};

// What is known of a sale before its request leaves.
struct JournalSale {
  std::string kind;     // the kind of sale (JournalKind texts)
  int32_t accountId = 0;
  int32_t saleSeq = 0;
  int attempt = 0;
  std::string target;   // number, account or item as sent (UTF-8)
  Money amount;         // what the sale costs (column AmountFen, in fen)
};
// The journal's view of a request: account, target, sequence, attempt, and
// the sale's amount. The amount is given, not read from the request: some
// requests carry a quantity in its place (goods, QQ services).
JournalSale JournalSaleOf(const char* kind, const AddMoneyRequest& request, Money amount);

struct JournalEntry : JournalSale {
  int64_t id = 0;
  std::string sentAt;   // local time, "YYYY-MM-DD hh:nn:ss"
  JournalState state = JournalState::Sent;
  std::optional<int> returnCode;
  std::optional<int> status;
  int32_t recordId = 0;  // the server's record (MainID)
  int32_t charged = 0;   // fen
  int32_t balance = 0;   // fen, after the sale
  std::optional<int> carrierType;  // the record's Type once known
};

// Entries of one day, optionally only of one state and of targets that
// contain a text.
struct JournalFilter {
  std::string day;  // "YYYY-MM-DD"
  std::optional<JournalState> state;
  std::string targetContains;
};

// What the server said about an entry whose outcome was unknown.
struct FoundSale {
  int32_t recordId = 0;
  int32_t charged = 0;
  int32_t balance = 0;
  std::optional<int> carrierType;
};

// open() creates the journal in the database file when it is missing. Entries
// still "sent" were left by a run that ended before their reply: they become
// unknown.
class SaleJournal : public SqliteConnection {
 public:
  SaleJournal();

  // Written (and on disk) before the request leaves. The entry's id; 0 when
  // the journal is closed or the write failed.
  int64_t begin(const JournalSale& sale);
  // The export's return code and its reply: 0 with status 0 booked, 0 with
  // another status or 4 (nothing was sent) not booked, anything else unknown.
  void finish(int64_t id, int returnCode, const AddMoneyReply& reply);

  // The account's unknown entries, oldest first.
  std::vector<JournalEntry> unknown(int32_t accountId);
  // An unknown entry resolved with the server: found (booked) or not.
  void resolve(int64_t id, const std::optional<FoundSale>& found);
  // The carrier's state of a booked record, as the follow-up learnt it.
  void setCarrierType(int32_t accountId, int32_t recordId, int type);

  std::vector<JournalEntry> entries(const JournalFilter& filter);
  std::optional<JournalEntry> entry(int64_t id);
  // The last entry of this very request (kind, account, sequence, attempt,
  // target and amount): a request sent before, being sent again.
  std::optional<JournalEntry> find(const JournalSale& sale);
  // An entry whose outcome is unknown is on its way again: "sent" until its
  // new reply is recorded. False when its outcome is known by now.
  bool reopen(int64_t id);

 private:
  // The marketplace's order states live in the same file, on this connection.
  friend class MarketOrders;
};

// The state after a reply: see SaleJournal::finish.
JournalState StateAfterReply(int returnCode, int status);

}  // namespace marlo
