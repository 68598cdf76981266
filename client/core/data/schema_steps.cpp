#include "client/core/data/schema_steps.h"

#include <sqlite3.h>

#include "client/core/data/sqlite_statement.h"

namespace marlo {
namespace {

bool Exec(sqlite3* db, const std::string& sql, std::string* error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
  if (error) *error = msg ? msg : sqlite3_errmsg(db);
  sqlite3_free(msg);
  return false;
}

}  // namespace

int SchemaVersion(sqlite3* db) {
  Statement st(db, "PRAGMA user_version");
  if (!st.ok() || sqlite3_step(st.get()) != SQLITE_ROW) return -1;
  return sqlite3_column_int(st.get(), 0);
}

bool MigrateSchema(sqlite3* db, SchemaSteps steps, std::string* error) {
  const int latest = static_cast<int>(steps.size());
  // A quick check outside the transaction; the version is read again once the write lock is held,
  // since another program may have migrated in between.
  if (SchemaVersion(db) >= latest) return true;
  // Taken for writing at once: two programs opening the file together do not
  // both run a step.
  if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
  const int version = SchemaVersion(db);
  bool ok = version >= 0;
  if (!ok && error) *error = sqlite3_errmsg(db);
  // Example: version 1 with three steps runs steps[1] and steps[2], then sets 3. Version -1 runs
  // nothing and rolls back.
  for (int step = version; ok && step < latest; ++step) {
    std::string why;
    ok = Exec(db, steps[static_cast<size_t>(step)], &why);
    if (!ok && error) *error = "schema step " + std::to_string(step + 1) + ": " + why;
  }
  if (ok && version < latest) ok = Exec(db, "PRAGMA user_version = " + std::to_string(latest), error);
  if (ok && Exec(db, "COMMIT", error)) return true;
  Exec(db, "ROLLBACK", nullptr);
  return false;
}

}  // namespace marlo
