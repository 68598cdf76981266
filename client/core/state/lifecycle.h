// The order in which the program starts and stops, without its windows: the
// windows issue hands in the steps that need widgets.
#pragma once

#include <functional>
#include <string>

#include "client/core/data/pub_data.h"

namespace marlo {

struct ClientState;

struct StartupSteps {
  // Shows the login window modally; true when it ended with OK.
  std::function<bool()> login;
  // Creates the main window as the application's main form.
  std::function<void()> createMainWindow;
  // Runs the message loop until the main window closes; its result is the
  // program's exit code.
  std::function<int()> runLoop;
};

// The data module first (its errors go to report, and start-up goes on),
// then the login, then the main window only after a successful login, then
// the loop. Without a main window the program ends at once with 0. Before it
// returns, and so before the caller's data module goes, every worker of the
// program has ended (JoinAllWorkers).
int RunClient(TdmPubData& data, const PubDataPaths& paths, const TdmPubData::ErrorReporter& report,
              const StartupSteps& steps);

// After the operator confirmed closing the main window: asks every worker to
// end (they free themselves), waits 100 ms, lets the windows close (MDI
// children from the last to the first, then the payment window), waits for a
// worker that is finishing an order, and closes the library's connections.
void ShutdownClient(ClientState& state, const std::function<void()>& closeWindows);

}  // namespace marlo
