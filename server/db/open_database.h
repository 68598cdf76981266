// Opening the database topupd serves: an existing one, or with --demo the demo
// database, seeded when missing and kept as it is when there (a restart with
// the same command line keeps every sale booked). --demo-reset replaces an
// earlier demo database by a fresh seed. Neither touches any other file, so
// that a real network's data is never lost to a mistyped path.
#pragma once

#include <memory>
#include <string>

#include "server/db/database.h"
#include "server/options.h"

namespace marlo::topupd {

std::unique_ptr<Database> OpenDatabase(const Options& options, std::string* error);

}  // namespace marlo::topupd
