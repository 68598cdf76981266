/*
 * Keeps each marketplace order's delivery state in table tMarketOrder, on the sale journal's
 * SQLite connection and under that journal's mutex, which MarketOrders reaches as a friend of
 * SaleJournal. Every public method takes the lock, gives up when the connection is closed, makes
 * sure the table exists through Ensure, and then runs a single statement. find reads one order by
 * its OrderID. unfinished lists an account's Shipping and Shipped orders in the order they were
 * first saved. save writes the whole row as an upsert and stamps UpdatedAt. Read depends on
 * kColumns' column order, so the two must change together.
 */
#include "client/core/journal/market_orders.h"

#include <sqlite3.h>

#include "client/core/data/sqlite_statement.h"
#include "client/core/journal/sale_journal.h"
#include "common/datetime.h"

namespace marlo {
namespace {

// Both statements use IF NOT EXISTS, so running them again does nothing; that is what lets Ensure
// run before every statement. The (Step, AccountID) index serves unfinished's filter.
constexpr const char kTable[] =
    "CREATE TABLE IF NOT EXISTS tMarketOrder("
    " OrderID TEXT PRIMARY KEY, AccountID INTEGER NOT NULL, Step INTEGER NOT NULL, Number TEXT NOT NULL,"
    " FaceFen INTEGER NOT NULL, Units INTEGER NOT NULL, UnitsDone INTEGER NOT NULL, UnitSeq INTEGER NOT NULL,"
    " UnitAttempt INTEGER NOT NULL, CreatedAt TEXT NOT NULL, UpdatedAt TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS tMarketOrder_Step ON tMarketOrder(Step, AccountID);";

// The trailing space lets a WHERE clause be appended directly. The column order is the index order
// that Read relies on (0 to 8).
constexpr const char kColumns[] =
    "SELECT OrderID, AccountID, Step, Number, FaceFen, Units, UnitsDone, UnitSeq, UnitAttempt FROM tMarketOrder ";

// Column indices follow kColumns. Step comes back as the stored integer of OrderStep, with no
// check of its range.
MarketOrder Read(const Statement& st) {
  MarketOrder o;
  o.orderNo = st.text(0);
  o.accountId = static_cast<int32_t>(st.integer(1));
  o.step = static_cast<OrderStep>(st.integer(2));
  o.number = st.text(3);
  o.faceFen = st.integer(4);
  o.units = static_cast<int>(st.integer(5));
  o.unitsDone = static_cast<int>(st.integer(6));
  o.unitSeq = static_cast<int32_t>(st.integer(7));
  o.unitAttempt = static_cast<int>(st.integer(8));
  return o;
}

// The table, made on first use; the journal's connection is open.
bool Ensure(sqlite3* db, std::string* error) {
  char* msg = nullptr;
  // sqlite3_exec runs both statements of kTable in turn; on failure SQLite allocates msg, which is
  // copied before it is freed.
  if (sqlite3_exec(db, kTable, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  // When SQLite gave no message of its own, the connection's last error text is used instead.
  if (error) *error = msg ? msg : sqlite3_errmsg(db);
  sqlite3_free(msg);
  return false;
}

}  // namespace

std::optional<MarketOrder> MarketOrders::find(const std::string& orderNo) {
  std::lock_guard lock(journal_.mutex_);
  // Ensure's error text is dropped here, so a failure to make the table looks the same to the
  // caller as an order that was never recorded.
  if (!journal_.db_ || !Ensure(journal_.db_, nullptr)) return std::nullopt;
  Statement st(journal_.db_, (std::string(kColumns) + "WHERE OrderID = ?1").c_str());
  if (!st.ok()) return std::nullopt;
  st.bind(1, orderNo);
  // OrderID is the primary key, so one step gives either the single row or no row.
  if (sqlite3_step(st.get()) != SQLITE_ROW) return std::nullopt;
  return Read(st);
}

std::vector<MarketOrder> MarketOrders::unfinished(int32_t accountId) {
  std::lock_guard lock(journal_.mutex_);
  if (!journal_.db_ || !Ensure(journal_.db_, nullptr)) return {};
  Statement st(journal_.db_,
               (std::string(kColumns) + "WHERE Step IN (1, 2) AND AccountID = ?1 ORDER BY CreatedAt, OrderID").c_str());
  if (!st.ok()) return {};
  st.bind(1, accountId);
  std::vector<MarketOrder> out;
  while (sqlite3_step(st.get()) == SQLITE_ROW) out.push_back(Read(st));
  return out;
}

bool MarketOrders::save(const MarketOrder& o, std::string* error) {
  std::lock_guard lock(journal_.mutex_);
  if (!journal_.db_) {
    if (error) *error = "本地数据库未打开";
    return false;
  }
  if (!Ensure(journal_.db_, error)) return false;
  // ?10 appears twice in VALUES, so a first save sets CreatedAt equal to UpdatedAt. On a conflict
  // only UpdatedAt is refreshed, so CreatedAt keeps the first-save time that unfinished sorts by.
  Statement st(journal_.db_,
               "INSERT INTO tMarketOrder(OrderID, AccountID, Step, Number, FaceFen, Units, UnitsDone, UnitSeq,"
               " UnitAttempt, CreatedAt, UpdatedAt) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?10)"
               " ON CONFLICT(OrderID) DO UPDATE SET AccountID = ?2, Step = ?3, Number = ?4, FaceFen = ?5,"
               " Units = ?6, UnitsDone = ?7, UnitSeq = ?8, UnitAttempt = ?9, UpdatedAt = ?10");
  if (st.ok()) {
    st.bind(1, o.orderNo);
    st.bind(2, o.accountId);
    st.bind(3, static_cast<int>(o.step));
    st.bind(4, o.number);
    st.bind(5, static_cast<long long>(o.faceFen));
    st.bind(6, o.units);
    st.bind(7, o.unitsDone);
    st.bind(8, o.unitSeq);
    st.bind(9, o.unitAttempt);
    st.bind(10, DateTime::now().toString());
    // The connection runs with synchronous FULL: done means on disk.
    if (sqlite3_step(st.get()) == SQLITE_DONE) return true;
  }
  // A failed prepare also lands here, and the reason is read from the connection.
  if (error) *error = sqlite3_errmsg(journal_.db_);
  return false;
}

}  // namespace marlo
