// The server's "not logged in" (reply status 41): the server no longer knows
// this client's login (it restarted on a new database, or the login lapsed).
// Whoever meets it reports it here; the operator is told once, by the
// handler the main window sets, not by every window and worker that meets it.
#pragma once

#include <cstdint>
#include <functional>

namespace marlo {

inline constexpr int32_t kNotLoggedInStatus = 41;

// The handler runs on the window thread. Empty: reports are only noted.
void SetLoginExpiredHandler(std::function<void()> handler);

// From any thread. The first report since the last login calls the handler
// (queued to the window thread). Later ones are dropped, except that an
// operator's own action (a sale, a query) calls it again once the previous
// call has returned, so the operator who pressed a button is answered.
void ReportLoginExpired(bool operatorAction);

// True between a report and the next successful login.
bool LoginExpired();

// A login succeeded: the next report tells the operator again.
void ClearLoginExpired();

// Asks the server whether it still knows this client's login (a check call
// the server answers with 41 when it does not); reports when it does not.
// For callers whose own reply cannot carry the status (record pages).
bool CheckLoginLost(bool operatorAction);

}  // namespace marlo
