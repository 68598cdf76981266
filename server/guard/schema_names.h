// Whether a name is one of the database's tables or views. A client's SELECT
// may name only the record sources put in front of it; any other table name
// in its text is refused before SQLite sees it.
#pragma once

#include <sqlite3.h>

#include <string_view>

namespace marlo::topupd {

bool IsSchemaTable(sqlite3* db, std::string_view name);

}  // namespace marlo::topupd
