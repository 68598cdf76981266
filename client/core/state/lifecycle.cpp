#include "client/core/state/lifecycle.h"

#include <QThread>

#include <array>

#include "client/core/state/client_state.h"
#include "client/core/update/update_from_web.h"
#include "client/core/workers/check_net_state.h"
#include "client/core/workers/get_card_info.h"
#include "client/core/workers/get_cus_info.h"
#include "client/core/workers/play_sound.h"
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
  JoinWorkers(State().workers);
  return result;
}

void JoinWorkers(Workers& w) {
  const std::array<WorkerThread*, 5> all{w.checkNetState.data(), w.getCardInfo.data(), w.getCusInfo.data(),
                                        w.playSound.data(), w.updateFromWeb.data()};
  for (WorkerThread* worker : all)
    if (worker != nullptr) worker->terminateWorker();
  for (WorkerThread* worker : all) {
    if (worker == nullptr) continue;
    worker->wait();
    // Its own deletion was queued to an event loop that no longer runs.
    delete worker;
  }
}

void ShutdownClient(ClientState& state, const std::function<void()>& closeWindows) {
  Workers& w = state.workers;
  if (w.checkNetState) w.checkNetState->terminateWorker();
  if (w.getCardInfo) w.getCardInfo->terminateWorker();
  if (w.playSound) w.playSound->terminateWorker();
  if (w.getCusInfo) w.getCusInfo->terminateWorker();
  QThread::msleep(100);
  if (closeWindows) closeWindows();
  CloseAPI(false);
  state.APIReady = false;
}

}  // namespace marlo
