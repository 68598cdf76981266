// The database schema, embedded from schema.sql at build time.
#pragma once

namespace marlo::topupd {

extern const char kSchemaSql[];
// Raised with every change of schema.sql; a database of another version is refused.
inline constexpr int kSchemaVersion = 1;

}  // namespace marlo::topupd
