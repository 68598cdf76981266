// Opening the database topupd serves: an existing one, or with --demo a fresh
// demo database in its place. --demo replaces an earlier demo database but
// refuses any other file, so that a real network's data is never lost to a
// mistyped path.
#pragma once

#include <memory>
#include <string>

#include "server/db/database.h"
#include "server/options.h"

namespace marlo::topupd {

std::unique_ptr<Database> OpenDatabase(const Options& options, std::string* error);

}  // namespace marlo::topupd
