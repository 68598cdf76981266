// Faults on purpose, for tests only; both are off unless their option is given.
//
// --test-kill-inside-sale N: the server kills itself (SIGKILL) inside its Nth
// sale, after the balance is debited and before the sale's record is written,
// for the tests that prove a sale is all or nothing.
//
// --test-drop-sale-reply N (may be repeated): the Nth sale request the server
// serves (counted from its start, whatever its outcome) is carried out in full
// (booked and committed, or refused) and then gets no reply: its connection is
// closed instead, as when a reply is lost on the way. Tests of the client's
// handling of sales with an unknown outcome use it.
#pragma once

#include <string_view>
#include <vector>

#include "server/dispatch.h"

namespace marlo::topupd {

void KillInsideSale(int nth);  // 0: never
void SaleFaultPoint();

void DropSaleReplies(std::vector<int> nths);  // empty: never
// Counts one served sale; when its reply is to be dropped, closes the
// connection of `peer` and returns a reply that is never sent.
Reply SaleReplyFaultPoint(std::string_view peer, Reply reply);

}  // namespace marlo::topupd
