/*
 * Opens the served database: the path as it is without --demo. With --demo, a demo database is
 * created and seeded, or reused. A file that exists must carry the Demo = 1 mark in tSysConfig,
 * read over a separate read-only handle; otherwise nothing is opened. With --demo-reset, the file
 * and its -wal and -shm files are removed and a fresh one is seeded in one Write. A seed failure
 * returns null with the exception text in *error.
 */
#include "server/db/open_database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "server/db/demo_seed.h"
#include "server/log.h"

namespace marlo::topupd {

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  // Any stat failure counts as missing, not only a file that is absent.
  return ::stat(path.c_str(), &st) == 0;
}

// Whether the file is a database that an earlier --demo created.
bool IsDemoDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  bool demo = false;
  // Opened read-only so the check writes nothing. A missing table, a missing row, NULL or any
  // other value leaves demo false, and the caller then refuses.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT ConfigValue FROM tSysConfig WHERE ConfigKey = 'Demo'", -1,
                           &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
      const auto* value = sqlite3_column_text(s, 0);
      demo = value != nullptr && std::string(reinterpret_cast<const char*>(value)) == "1";
    }
    sqlite3_finalize(s);
  }
  // Called even when the open failed, since SQLite may return a handle to close; closing null does
  // nothing.
  sqlite3_close_v2(db);
  return demo;
}

}  // namespace

std::unique_ptr<Database> OpenDatabase(const Options& options, std::string* error) {
  Database::Settings settings;
  settings.path = options.dbPath;
  settings.fullSync = options.fullSync;
  if (!options.demo) return Database::Open(settings, error);

  if (Exists(options.dbPath)) {
    if (!IsDemoDatabase(options.dbPath)) {
      if (error != nullptr) {
        *error = options.dbPath + " exists and is not a demo database; --demo will not replace it";
      }
      return nullptr;
    }
    if (!options.demoReset) {
      auto db = Database::Open(settings, error);
      if (db) LogLine("kept demo database " + options.dbPath + " (--demo-reset starts a fresh one)");
      return db;
    }
    // The side files go too, so no journal of the old database is left next to the new one.
    for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((options.dbPath + suffix).c_str());
  }
  // Creation is allowed only on this path, after the file is known to be gone or a demo.
  settings.create = true;
  auto db = Database::Open(settings, error);
  if (!db) return nullptr;
  try {
    db->Write([](Connection& c) { SeedDemo(c); });
  } catch (const std::exception& e) {
    if (error != nullptr) *error = std::string("demo seed: ") + e.what();
    return nullptr;
  }
  LogLine("created demo database " + options.dbPath);
  // The notes are logged only when a database was just created, not when one is kept.
  for (const std::string& note : DemoNotes()) LogLine(note);
  return db;
}

}  // namespace marlo::topupd
