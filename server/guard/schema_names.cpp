/*
 * Answers whether a name is one of the database's tables or views, case-insensitively. The names
 * are read from sqlite_schema on the first call and then kept in a list shared by every caller and
 * guarded by a mutex.
 */
#include "server/guard/schema_names.h"

#include <mutex>
#include <string>
#include <vector>

#include "server/guard/sql_tokens.h"

namespace marlo::topupd {

namespace {

// The schema does not change while the server runs: read it once.
std::vector<std::string> LoadNames(sqlite3* db) {
  std::vector<std::string> names;
  sqlite3_stmt* s = nullptr;
  // When preparing fails the list stays empty, and finalizing a null handle is harmless.
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view')", -1,
                         &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    }
  }
  sqlite3_finalize(s);
  return names;
}

}  // namespace

bool IsSchemaTable(sqlite3* db, std::string_view name) {
  static std::mutex mutex;
  static std::vector<std::string> names;
  {
    std::lock_guard lock(mutex);
    // An empty list counts as not yet loaded, so an empty read is tried again on the next call.
    if (names.empty()) names = LoadNames(db);
  }
  for (const std::string& n : names) {
    if (SameName(n, name)) return true;
  }
  return false;
}

}  // namespace marlo::topupd
