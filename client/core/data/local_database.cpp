/*
 * Each query takes mutex_, checks that db_ is open, prepares one Statement with bound parameters
 * and steps it. Failures come back as nullopt, or as false with SQLite's message through Fail.
 * loadTradeOrders fills a fresh DataSet and swaps it into the caller's set only after every row
 * was read.
 */
#include "client/core/data/local_database.h"

#include <sqlite3.h>

#include "client/core/data/local_schema.h"
#include "client/core/data/sqlite_file.h"
#include "client/core/data/sqlite_statement.h"
#include "common/dataset.h"
#include "common/datetime.h"

namespace marlo {
namespace {


bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Exactly ten characters, the "YYYY-MM-DD" length, and parseable, so a longer text is refused even
// if it parses.
bool ValidDay(std::string_view day) { return day.size() == 10 && DateTime::parse(day).has_value(); }

}  // namespace

LocalDatabase::LocalDatabase() : SqliteConnection("", 2000, LocalDatabaseSteps()) {}

std::optional<PhoneRange> LocalDatabase::findRange(std::string_view prefix) {
  // The key is compared as a number, so only a prefix of digits can match.
  if (prefix.empty() || prefix.size() > 18) return std::nullopt;
  // Digits accumulate in base 10: "139" gives 1, then 13, then 139. At most 18 digits keep the key
  // inside long long.
  long long key = 0;
  for (char c : prefix) {
    if (c < '0' || c > '9') return std::nullopt;
    key = key * 10 + (c - '0');
  }
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  Statement st(db_, "SELECT BeginNum, EndNum, ProveName, City, CardType, Code FROM tPhone_YYS1 WHERE BeginNum = ?1 LIMIT 1");
  if (!st.ok()) return std::nullopt;
  st.bind(1, key);
  // Only an exact BeginNum match counts; a prefix that falls inside a range but starts none gives
  // nullopt.
  if (sqlite3_step(st.get()) != SQLITE_ROW) return std::nullopt;
  PhoneRange r;
  r.beginNum = sqlite3_column_int64(st.get(), 0);
  r.endNum = sqlite3_column_int64(st.get(), 1);
  r.proveName = st.text(2);
  r.city = st.text(3);
  r.cardType = st.text(4);
  r.code = st.text(5);
  return r;
}

bool LocalDatabase::addPhoneRange(const PhoneRange& r, std::string* error) {
  std::lock_guard lock(mutex_);
  if (!db_) return Fail(error, "the local database is not open");
  Statement st(db_, "INSERT INTO tPhone_YYS1(BeginNum, EndNum, ProveName, City, CardType, Code) VALUES(?1,?2,?3,?4,?5,?6)");
  if (!st.ok()) return Fail(error, sqlite3_errmsg(db_));
  st.bind(1, r.beginNum);
  st.bind(2, r.endNum);
  st.bind(3, r.proveName);
  st.bind(4, r.city);
  st.bind(5, r.cardType);
  st.bind(6, r.code);
  if (sqlite3_step(st.get()) != SQLITE_DONE) return Fail(error, sqlite3_errmsg(db_));
  return true;
}

// JFRQ is not in the column list, so the table's default stamps the local time of the insert.
bool LocalDatabase::addTradeOrder(const TradeOrder& o, std::string* error) {
  std::lock_guard lock(mutex_);
  if (!db_) return Fail(error, "the local database is not open");
  Statement st(db_, "INSERT INTO tTradeTrjn(PayAccount, MZ, Type, Memo, QuitOrSlow, QD, OrderID) VALUES(?1,?2,?3,?4,?5,?6,?7)");
  if (!st.ok()) return Fail(error, sqlite3_errmsg(db_));
  st.bind(1, o.payAccount);
  st.bind(2, o.mz);
  st.bind(3, o.type);
  st.bind(4, o.memo);
  st.bind(5, o.quitOrSlow);
  st.bind(6, o.qd);
  st.bind(7, o.orderId);
  if (sqlite3_step(st.get()) != SQLITE_DONE) return Fail(error, sqlite3_errmsg(db_));
  return true;
}

// Three outcomes let callers tell "not recorded" (false) from "unknown" (nullopt, for a closed
// file or any step code other than row or done).
std::optional<bool> LocalDatabase::hasTradeOrder(std::string_view orderId) {
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  Statement st(db_, "SELECT 1 FROM tTradeTrjn WHERE OrderID = ?1 LIMIT 1");
  if (!st.ok()) return std::nullopt;
  st.bind(1, orderId);
  const int rc = sqlite3_step(st.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return std::nullopt;
}

bool LocalDatabase::loadTradeOrders(DataSet& target, const TradeOrderFilter& f, std::string* error) {
  if (!ValidDay(f.fromDay)) return Fail(error, "not a day: \"" + f.fromDay + "\"");
  if (!f.toDay.empty() && !ValidDay(f.toDay)) return Fail(error, "not a day: \"" + f.toDay + "\"");
  std::lock_guard lock(mutex_);
  if (!db_) return Fail(error, "the local database is not open");
  Statement st(db_,
               "SELECT QD, OrderID, PayAccount, MZ, Type, JFRQ, QuitOrSlow, Memo FROM tTradeTrjn"
               " WHERE JFRQ >= ?1 AND (?2 IS NULL OR JFRQ <= ?2)"
               " AND (?3 IS NULL OR PayAccount LIKE ?3 ESCAPE '\\') ORDER BY rowid");
  if (!st.ok()) return Fail(error, sqlite3_errmsg(db_));
  // A bare day sorts before every time of that day, since a shorter equal prefix compares lower in
  // text.
  st.bind(1, f.fromDay);
  // The end bound is the day's last second. JFRQ is stored as text, and its fixed format keeps
  // textual order equal to time order.
  if (!f.toDay.empty()) st.bind(2, f.toDay + " 23:59:59");
  // Parameters left unbound stay NULL, which switches their condition off; the prefix is escaped,
  // so % and _ in it match literally.
  if (!f.phonePrefix.empty()) st.bind(3, LikeStartsWith(f.phonePrefix));

  DataSet fresh;
  for (const auto& [name, type] : {std::pair{"QD", FieldType::Integer}, {"OrderID", FieldType::Text},
                                    {"PayAccount", FieldType::Text}, {"MZ", FieldType::Float},
                                    {"Type", FieldType::Integer}, {"JFRQ", FieldType::DateTime},
                                    {"QuitOrSlow", FieldType::Integer}, {"Memo", FieldType::Text}})
    fresh.addField(name, type);
  fresh.open();
  auto integer = [&](int col) -> Value {
    if (sqlite3_column_type(st.get(), col) == SQLITE_NULL) return {};
    return static_cast<std::int64_t>(sqlite3_column_int64(st.get(), col));
  };
  auto text = [&](int col) -> Value {
    if (sqlite3_column_type(st.get(), col) == SQLITE_NULL) return {};
    return st.text(col);
  };
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    Value mz;
    if (sqlite3_column_type(st.get(), 3) != SQLITE_NULL) mz = sqlite3_column_double(st.get(), 3);
    Value jfrq;
    // A JFRQ text that does not parse leaves the field empty rather than failing the load.
    if (auto when = DateTime::parse(st.text(5))) jfrq = *when;
    fresh.appendRow({integer(0), text(1), text(2), mz, integer(4), jfrq, integer(6), text(7)});
  }
  if (rc != SQLITE_DONE) return Fail(error, sqlite3_errmsg(db_));
  // Only now is target touched: closed, given fresh's fields and rows, and placed on the first
  // row.
  target.close();
  target.swapContent(fresh);
  target.first();
  return true;
}

}  // namespace marlo
