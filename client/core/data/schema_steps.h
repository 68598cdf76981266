// A local database's schema as an ordered list of steps, the file's version
// being its PRAGMA user_version: step n brings a file of version n-1 to n. A
// new version of the program changes the clerk's file in place by adding a
// step at the end (new tables, new columns, rows kept), never by shipping a
// new file. Steps already released are never changed.
#pragma once

#include <span>
#include <string>

struct sqlite3;

namespace marlo {

using SchemaSteps = std::span<const char* const>;

// Runs the steps past the file's version, in order, and sets the version, all
// in one transaction: the file ends up at the list's version or as it was.
// A file of a newer version (written by a later program) is left as it is.
// False with the reason in *error when a step fails.
bool MigrateSchema(sqlite3* db, SchemaSteps steps, std::string* error);

// The file's version; -1 when it cannot be read.
int SchemaVersion(sqlite3* db);

}  // namespace marlo
