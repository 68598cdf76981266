/*
 * Implements the sale journal on a SqliteConnection, which runs kSetup when it opens. kSetup
 * switches the connection to WAL with synchronous FULL and turns leftover Sent entries into
 * Unknown ones. Every method takes mutex_ and returns 0, nothing or false while db_ is closed. An
 * entry's life runs like this: begin inserts it as Sent before the request leaves; finish records
 * the reply through StateAfterReply; unknown and resolve let reconciliation settle State 1 rows;
 * reopen puts an unknown entry back to Sent when it is resent, and find locates that earlier
 * identical request. Every reader shares kColumns and ReadEntry, whose column order must match.
 */
#include "client/core/journal/sale_journal.h"

#include <sqlite3.h>

#include "client/core/data/local_schema.h"
#include "client/core/data/sqlite_file.h"
#include "client/core/data/sqlite_statement.h"
#include "common/datetime.h"

namespace marlo {
namespace {

// Each entry is on disk before its request leaves. Entries still "sent" were
// left by a run that ended before their reply: they become unknown. The
// table is the file's schema's (local_schema.h), made before this runs.
constexpr const char kSetup[] =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
    "UPDATE tSaleJournal SET State = 1 WHERE State = 0;";

// The trailing space lets each reader append its own WHERE clause.
constexpr const char* kColumns =
    "SELECT ID, Kind, AccountID, SaleSeq, Attempt, Target, AmountFen, SentAt, State, ReturnCode, Status,"
    " RecordID, ChargedFen, BalanceFen, CarrierType FROM tSaleJournal ";

// A NULL column becomes nullopt, which keeps "no reply recorded" apart from a code of 0.
std::optional<int> OptionalInt(const Statement& st, int col) {
  if (st.isNull(col)) return std::nullopt;
  return static_cast<int>(st.integer(col));
}

JournalEntry ReadEntry(const Statement& st) {
  JournalEntry e;
  e.id = st.integer(0);
  e.kind = st.text(1);
  e.accountId = static_cast<int32_t>(st.integer(2));
  e.saleSeq = static_cast<int32_t>(st.integer(3));
  e.attempt = static_cast<int>(st.integer(4));
  e.target = st.text(5);
  // AmountFen is stored in fen and turned back into Money.
  e.amount = Money::FromFen(st.integer(6));
  e.sentAt = st.text(7);
  e.state = static_cast<JournalState>(st.integer(8));
  e.returnCode = OptionalInt(st, 9);
  e.status = OptionalInt(st, 10);
  e.recordId = static_cast<int32_t>(st.integer(11));
  e.charged = static_cast<int32_t>(st.integer(12));
  e.balance = static_cast<int32_t>(st.integer(13));
  e.carrierType = OptionalInt(st, 14);
  return e;
}

std::vector<JournalEntry> ReadAll(Statement& st) {
  std::vector<JournalEntry> out;
  while (sqlite3_step(st.get()) == SQLITE_ROW) out.push_back(ReadEntry(st));
  return out;
}

std::string Now() { return DateTime::now().toString(); }

// The sale's own columns, as parameters 1 to 6 (Kind, AccountID, SaleSeq,
// Attempt, Target, AmountFen) of an insert or a look-up.
void BindSale(Statement& st, const JournalSale& s) {
  st.bind(1, s.kind);
  st.bind(2, s.accountId);
  st.bind(3, s.saleSeq);
  st.bind(4, s.attempt);
  st.bind(5, s.target);
  st.bind(6, static_cast<long long>(s.amount.fen()));
}

}  // namespace

// Copies the request's account, sequence, attempt and target; the kind and the amount come from
// the caller.
JournalSale JournalSaleOf(const char* kind, const AddMoneyRequest& request, Money amount) {
  JournalSale sale;
  sale.kind = kind;
  sale.accountId = request.accountId;
  sale.saleSeq = request.saleSeq;
  sale.attempt = request.attempt;
  sale.target = GetText(request.target);
  sale.amount = amount;
  return sale;
}

// Examples: code 0 with status 0 gives Booked; code 0 with status 8 gives NotBooked; code 4 with
// any status gives NotBooked; code 7 gives Unknown.
JournalState StateAfterReply(int returnCode, int status) {
  if (returnCode == 0) return status == 0 ? JournalState::Booked : JournalState::NotBooked;
  if (returnCode == 4) return JournalState::NotBooked;
  return JournalState::Unknown;
}

SaleJournal::SaleJournal() : SqliteConnection(kSetup, 5000, LocalDatabaseSteps()) {}

int64_t SaleJournal::begin(const JournalSale& s) {
  std::lock_guard lock(mutex_);
  if (!db_) return 0;
  Statement st(db_,
               "INSERT INTO tSaleJournal(Kind, AccountID, SaleSeq, Attempt, Target, AmountFen, SentAt, State)"
               " VALUES(?1,?2,?3,?4,?5,?6,?7,0)");
  if (!st.ok()) return 0;
  BindSale(st, s);
  st.bind(7, Now());
  if (sqlite3_step(st.get()) != SQLITE_DONE) return 0;
  // The row id is the entry's id. It is positive, so the 0 returned on failure never collides with
  // a real id.
  return sqlite3_last_insert_rowid(db_);
}

void SaleJournal::finish(int64_t id, int returnCode, const AddMoneyReply& reply) {
  std::lock_guard lock(mutex_);
  // An id of 0 from a failed begin is ignored, so no row is touched.
  if (!db_ || id <= 0) return;
  const JournalState state = StateAfterReply(returnCode, reply.status);
  const bool booked = state == JournalState::Booked;
  Statement st(db_,
               "UPDATE tSaleJournal SET State = ?2, ReturnCode = ?3, Status = ?4, RecordID = ?5, ChargedFen = ?6,"
               " BalanceFen = ?7, ResolvedAt = ?8 WHERE ID = ?1");
  if (!st.ok()) return;
  st.bind(1, static_cast<long long>(id));
  st.bind(2, static_cast<int>(state));
  st.bind(3, returnCode);
  // Status stays NULL unless the call returned 0, since a reply status is only recorded with that
  // code.
  if (returnCode == 0) st.bind(4, reply.status);
  // The record, the charge and the balance are kept only for a booked sale; every other state
  // stores 0.
  st.bind(5, booked ? reply.recordId : 0);
  st.bind(6, booked ? reply.value : 0);
  st.bind(7, booked ? reply.balance : 0);
  // ResolvedAt stays NULL while the outcome is unknown; resolve fills it in later.
  if (state != JournalState::Unknown) st.bind(8, Now());
  // The outcome is not waited for on disk: the next entry's write takes it
  // there, and an outcome lost with the power leaves the entry "sent", which
  // the next start settles with the server. Only the entry itself must be on
  // disk before its request leaves.
  sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  sqlite3_step(st.get());
  // FULL is restored right after the update, so the next begin's insert is again on disk before
  // its request leaves.
  sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
}

std::vector<JournalEntry> SaleJournal::unknown(int32_t accountId) {
  std::lock_guard lock(mutex_);
  if (!db_) return {};
  // IDs increase with each insert, so ordering by ID gives the oldest entry first.
  Statement st(db_, (std::string(kColumns) + "WHERE State = 1 AND AccountID = ?1 ORDER BY ID").c_str());
  if (!st.ok()) return {};
  st.bind(1, accountId);
  return ReadAll(st);
}

void SaleJournal::resolve(int64_t id, const std::optional<FoundSale>& found) {
  std::lock_guard lock(mutex_);
  if (!db_) return;
  Statement st(db_,
               "UPDATE tSaleJournal SET State = ?2, RecordID = ?3, ChargedFen = ?4, BalanceFen = ?5,"
               " CarrierType = ?6, ResolvedAt = ?7 WHERE ID = ?1 AND State = 1");
  if (!st.ok()) return;
  st.bind(1, static_cast<long long>(id));
  st.bind(2, static_cast<int>(found ? JournalState::Booked : JournalState::NotBooked));
  st.bind(3, found ? found->recordId : 0);
  st.bind(4, found ? found->charged : 0);
  st.bind(5, found ? found->balance : 0);
  // Parameter 6 is left unbound when there is no carrier type, so CarrierType is written as NULL.
  if (found && found->carrierType) st.bind(6, *found->carrierType);
  st.bind(7, Now());
  sqlite3_step(st.get());
}

void SaleJournal::setCarrierType(int32_t accountId, int32_t recordId, int type) {
  std::lock_guard lock(mutex_);
  if (!db_ || recordId <= 0) return;
  // Only booked rows (State 2) are updated; recordId <= 0 is refused because rows that were not
  // booked store RecordID 0.
  Statement st(db_, "UPDATE tSaleJournal SET CarrierType = ?3 WHERE AccountID = ?1 AND RecordID = ?2 AND State = 2");
  if (!st.ok()) return;
  st.bind(1, accountId);
  st.bind(2, recordId);
  st.bind(3, type);
  sqlite3_step(st.get());
}

std::vector<JournalEntry> SaleJournal::entries(const JournalFilter& f) {
  std::lock_guard lock(mutex_);
  if (!db_) return {};
  Statement st(db_, (std::string(kColumns) +
                     "WHERE SentAt >= ?1 AND SentAt <= ?2 AND (?3 IS NULL OR State = ?3)"
                     " AND (?4 IS NULL OR Target LIKE ?4 ESCAPE '\\') ORDER BY ID DESC")
                        .c_str());
  if (!st.ok()) return {};
  // SentAt is compared as text. This works because of its fixed "YYYY-MM-DD hh:nn:ss" form: the
  // bare day sorts before any time on that day, and day + " 23:59:59" is its last second.
  st.bind(1, f.day);
  st.bind(2, f.day + " 23:59:59");
  // An unbound ?3 or ?4 is NULL, which switches off that part of the filter; LikeContains' pattern
  // is matched with '\' as the escape character.
  if (f.state) st.bind(3, static_cast<int>(*f.state));
  if (!f.targetContains.empty()) st.bind(4, LikeContains(f.targetContains));
  return ReadAll(st);
}

std::optional<JournalEntry> SaleJournal::entry(int64_t id) {
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  Statement st(db_, (std::string(kColumns) + "WHERE ID = ?1").c_str());
  if (!st.ok()) return std::nullopt;
  st.bind(1, static_cast<long long>(id));
  if (sqlite3_step(st.get()) != SQLITE_ROW) return std::nullopt;
  return ReadEntry(st);
}

std::optional<JournalEntry> SaleJournal::find(const JournalSale& s) {
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  // When the same request was written more than once, DESC LIMIT 1 picks the newest entry.
  Statement st(db_, (std::string(kColumns) +
                     "WHERE Kind = ?1 AND AccountID = ?2 AND SaleSeq = ?3 AND Attempt = ?4 AND Target = ?5"
                     " AND AmountFen = ?6 ORDER BY ID DESC LIMIT 1")
                        .c_str());
  if (!st.ok()) return std::nullopt;
  BindSale(st, s);
  if (sqlite3_step(st.get()) != SQLITE_ROW) return std::nullopt;
  return ReadEntry(st);
}

bool SaleJournal::reopen(int64_t id) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  // Only Sent or Unknown rows (State <= 1) can be reopened; the old return code and status are
  // cleared because a new reply will replace them.
  Statement st(db_, "UPDATE tSaleJournal SET State = 0, ReturnCode = NULL, Status = NULL WHERE ID = ?1 AND State <= 1");
  if (!st.ok()) return false;
  st.bind(1, static_cast<long long>(id));
  // sqlite3_changes tells an entry whose outcome is already known, or a missing id, apart from a
  // real reopen.
  return sqlite3_step(st.get()) == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

}  // namespace marlo
