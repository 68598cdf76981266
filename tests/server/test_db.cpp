/*
 * Wraps one SQLite connection to the server's database file for a test. The constructor opens it
 * read-write and sets a 10 s busy timeout, so statements wait rather than fail while the server
 * holds a lock. Every helper reports an SQLite error as a non-fatal test failure and then returns
 * 0 or an empty string, so the test goes on running.
 */
#include "test_db.h"

#include <gtest/gtest.h>

namespace marlo::test {

TestDb::TestDb(const std::string& path) {
  // Without SQLITE_OPEN_CREATE, a missing file is an open error instead of a new, empty database.
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << path;
  sqlite3_busy_timeout(db_, 10000);
}

TestDb::~TestDb() { sqlite3_close_v2(db_); }

void TestDb::exec(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << (error != nullptr ? error : "?");
  }
  sqlite3_free(error);
}

int64_t TestDb::integer(const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  int64_t value = 0;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
  } else if (sqlite3_step(s) == SQLITE_ROW) {
    value = sqlite3_column_int64(s, 0);
  }
  sqlite3_finalize(s);
  return value;
}

std::string TestDb::text(const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  std::string value;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
  } else if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0) != nullptr) {
    value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  }
  sqlite3_finalize(s);
  return value;
}

std::string TestDb::unbalancedAccounts() {
  // Adds each account's tJFRecord and tCZRecord amounts; coalesce makes an account with no records
  // total 0. With every account balanced, group_concat has no rows and is NULL, which text returns
  // as "".
  const char* sql =
      "SELECT group_concat(YYZH || ' ' || ZHJEFen || ' ' || total, char(10)) FROM ("
      " SELECT a.YYZH, a.ZHJEFen,"
      "  (SELECT coalesce(sum(JFJEFen), 0) FROM tJFRecord WHERE tJMYH_MainID = a.MainID) +"
      "  (SELECT coalesce(sum(CZJEFen), 0) FROM tCZRecord WHERE tJMYH_MainID = a.MainID) AS total"
      " FROM tJMYH a) WHERE ZHJEFen <> total";
  return text(sql);
}

}  // namespace marlo::test
