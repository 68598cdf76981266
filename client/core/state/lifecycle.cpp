#include "client/core/state/lifecycle.h"

#include <QThread>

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
  const bool loggedIn = steps.login && steps.login();
  if (!loggedIn) return 0;
  if (steps.createMainWindow) steps.createMainWindow();
  return steps.runLoop ? steps.runLoop() : 0;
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
