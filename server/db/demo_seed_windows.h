// Demo rows for the windows the sales alone leave empty: customers to look
// up, parcels, broadband/landline and LED registrations, data-service and
// number-card sales, today's top-ups, message answers, dated bulletins and
// messages from the network. Runs after the sales seed, in its transaction.
#pragma once

#include <string>
#include <vector>

#include "server/db/database.h"

namespace marlo::topupd {

void SeedDemoWindows(Connection& c);

// Lines for the log at --demo: what to type to see these rows.
std::vector<std::string> DemoWindowNotes();

}  // namespace marlo::topupd
