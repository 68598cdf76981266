// The demo network: carriers, cities, catalogs, stock, accounts and a few days
// of history, enough for every window of the counter program to show something
// real. Sales in the history are booked through the ledger like live ones, so
// balances and records agree from the start.
#pragma once

#include <string>
#include <vector>

#include "server/db/database.h"

namespace marlo::topupd {

struct DemoLogin {
  std::string user;
  std::string password;
  std::string payPassword;
  std::string role;
};

inline constexpr const char* kDemoPassword = "123456";
inline constexpr const char* kDemoPayPassword = "666666";

// Fills an empty database (inside the caller's transaction).
void SeedDemo(Connection& c);

// The lines the server prints at --demo: logins, passwords and deposit cards.
std::vector<std::string> DemoNotes();

}  // namespace marlo::topupd
