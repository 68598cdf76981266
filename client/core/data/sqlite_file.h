// What the local database and the sale journal share about their file: each
// opens its own connection to clidata.db (serialised, with a busy time-out)
// and matches texts literally in LIKE patterns.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace marlo {

// Opens (creating when missing) the file and runs `setup` on it. Null with
// "<path>: <reason>" in *error when the file cannot be opened, is no
// database or the setup fails.
sqlite3* OpenSqliteFile(const std::string& path, const char* setup, int busyTimeoutMs, std::string* error);

// A LIKE pattern (ESCAPE '\') that matches texts starting with `text`, or
// containing it anywhere, taken literally.
std::string LikeStartsWith(std::string_view text);
std::string LikeContains(std::string_view text);

}  // namespace marlo
