// One prepared SQLite statement, finalised with its scope; values are bound
// as parameters, never spliced into the text.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace marlo {

// Prepares at construction and keeps the outcome in ok_. Callers check ok() before binding or
// stepping; the destructor finalises the statement.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return ok_; }
  sqlite3_stmt* get() const { return stmt_; }
  void bind(int i, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as toDay plus " 23:59:59"
    // may end right after the bind.
    sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void bind(int i, long long v) { sqlite3_bind_int64(stmt_, i, v); }
  void bind(int i, int v) { sqlite3_bind_int(stmt_, i, v); }
  void bind(int i, double v) { sqlite3_bind_double(stmt_, i, v); }
  std::string text(int col) const {
    const auto* p = sqlite3_column_text(stmt_, col);
    // The length is read after column_text, so it matches the text returned. NULL gives an empty
    // string, so callers that must tell the two apart check isNull.
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
             : std::string();
  }
  bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
  long long integer(int col) const { return sqlite3_column_int64(stmt_, col); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = false;
};

}  // namespace marlo
