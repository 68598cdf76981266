// What every request handler works with.
#pragma once

#include "server/db/database.h"
#include "server/options.h"
#include "server/session_table.h"

namespace marlo::topupd {

struct Services {
  Database& db;
  SessionTable& sessions;
  const Options& options;
};

}  // namespace marlo::topupd
