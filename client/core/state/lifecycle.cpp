#include "client/core/state/lifecycle.h"

#include <QThread>

#include "client/core/state/client_state.h"
#include "client/core/workers/worker_registry.h"
#include "tessin/tessin.h"

namespace marlo {

int RunClient(TdmPubData& data, const PubDataPaths& paths, const TdmPubData::ErrorReporter& report,
              const StartupSteps& steps) {
  data.create(paths, report);
  int result = 0;
  if (steps.login && steps.login()) {
    if (steps.createMainWindow) steps.createMainWindow();
    if (steps.runLoop) result = steps.runLoop();
  }
  // The workers write into the data module's sets from inside library calls:
  // none may outlive it, even one held up by a silent server.
  JoinAllWorkers();
  return result;
}

void ShutdownClient(ClientState& state, const std::function<void()>& closeWindows) {
  TerminateAllWorkers();
  QThread::msleep(100);
  if (closeWindows) closeWindows();
  // A worker half-way through an order finishes it on these connections.
  WaitForUnfinishedWork();
  CloseAPI(false);
  state.APIReady = false;
}

}  // namespace marlo
