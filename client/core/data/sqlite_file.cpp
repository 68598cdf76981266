/*
 * Opens a serialised connection, migrates it, runs setup, and on any failure closes the handle and
 * reports "<path>: <reason>". SqliteConnection guards its handle with a mutex for open, close and
 * isOpen. Literal escapes LIKE wildcards for patterns using a backslash escape.
 */
#include "client/core/data/sqlite_file.h"

#include <sqlite3.h>

namespace marlo {
namespace {

std::string Literal(std::string_view text) {
  std::string p;
  for (char c : text) {
    // Example: 5%_ becomes 5\%\_, so those characters match themselves.
    if (c == '%' || c == '_' || c == '\\') p += '\\';
    p += c;
  }
  return p;
}

}  // namespace

sqlite3* OpenSqliteFile(const std::string& path, const char* setup, SchemaSteps steps, int busyTimeoutMs,
                        std::string* error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                           nullptr);
  char* msg = nullptr;
  std::string why;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // The schema first: the setup may use its tables.
    if (!MigrateSchema(db, steps, &why)) rc = SQLITE_ERROR;
    else rc = sqlite3_exec(db, setup, nullptr, nullptr, &msg);
  }
  if (rc == SQLITE_OK) return db;
  // A schema step's reason comes first, then the exec message, then the connection's message, and
  // the code's text when open left no handle.
  if (why.empty()) why = msg ? msg : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (error) *error = path + ": " + why;
  sqlite3_free(msg);
  sqlite3_close(db);
  return nullptr;
}

SqliteConnection::~SqliteConnection() { close(); }

bool SqliteConnection::open(const std::string& path, std::string* error) {
  std::lock_guard lock(mutex_);
  sqlite3_close(db_);
  db_ = OpenSqliteFile(path, setup_, steps_, busyTimeoutMs_, error);
  return db_ != nullptr;
}

void SqliteConnection::close() {
  std::lock_guard lock(mutex_);
  sqlite3_close(db_);
  db_ = nullptr;
}

bool SqliteConnection::isOpen() const {
  std::lock_guard lock(mutex_);
  return db_ != nullptr;
}

std::string LikeStartsWith(std::string_view text) { return Literal(text) + "%"; }
std::string LikeContains(std::string_view text) { return "%" + Literal(text) + "%"; }

}  // namespace marlo
