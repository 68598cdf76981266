// The larger part of the demo's number and goods stock, generated, so that the
// number page pages through several pages and the goods window lists rows of
// every kind out of the box. Runs after the hand-written stock rows (their
// ids stay first), in the demo's transaction.
#pragma once

#include "server/db/database.h"

namespace marlo::topupd {

// own: the account whose private numbers and goods come here; other: a second
// holder of private numbers and public goods.
void SeedStock(Connection& c, int64_t own, int64_t other);

}  // namespace marlo::topupd
