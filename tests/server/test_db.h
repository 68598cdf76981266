// Direct access to the server's database from a test: to set up a situation
// (a carrier going down, a setting turned on) and to check what was booked.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace marlo::test {

class TestDb {
 public:
  explicit TestDb(const std::string& path);
  ~TestDb();
  TestDb(const TestDb&) = delete;
  TestDb& operator=(const TestDb&) = delete;

  void exec(const std::string& sql);                 // fails the test on error
  int64_t integer(const std::string& sql);           // first column of the first row, 0 if none
  std::string text(const std::string& sql);

  // Accounts whose balance differs from the sum of their records, as
  // "YYZH balance sum" lines; empty when every account adds up.
  std::string unbalancedAccounts();

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace marlo::test
