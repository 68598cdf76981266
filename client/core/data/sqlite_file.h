// What the local database and the sale journal share about their file: each
// opens its own connection to clidata.db (serialised, with a busy time-out)
// and matches texts literally in LIKE patterns.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "client/core/data/schema_steps.h"

struct sqlite3;

namespace marlo {

// Opens (creating when missing) the file, brings its schema to the steps'
// version (schema_steps.h) and runs `setup` on it. Null with "<path>:
// <reason>" in *error when the file cannot be opened, is no database or a
// step or the setup fails.
sqlite3* OpenSqliteFile(const std::string& path, const char* setup, SchemaSteps steps, int busyTimeoutMs,
                        std::string* error);

// One connection to such a file, shared by threads: the class built on it runs
// every statement under mutex_, and only while db_ is set.
class SqliteConnection {
 public:
  SqliteConnection(const char* setup, int busyTimeoutMs, SchemaSteps steps = {})
      : setup_(setup), steps_(steps), busyTimeoutMs_(busyTimeoutMs) {}
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Opens (creating when missing) the file, runs the schema's steps and the
  // setup on it, closing what was open before. False with the reason when
  // the file cannot be used.
  bool open(const std::string& path, std::string* error = nullptr);
  void close();
  bool isOpen() const;

 protected:
  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;

 private:
  const char* setup_;
  SchemaSteps steps_;
  int busyTimeoutMs_;
};

// A LIKE pattern (ESCAPE '\') that matches texts starting with `text`, or
// containing it anywhere, taken literally.
std::string LikeStartsWith(std::string_view text);
std::string LikeContains(std::string_view text);

}  // namespace marlo
