/*
 * Keeps one process-wide expiry flag and one stored handler. A report sets the flag and may post
 * the handler to the application's thread, and a successful login clears the flag. The posted call
 * marks itself running until the handler returns.
 */
#include "client/core/state/login_expiry.h"

#include <QCoreApplication>

#include <atomic>
#include <mutex>

#include "client/core/workers/hand_over.h"
#include "tessin/tessin.h"

namespace marlo {
namespace {

// CheckNet's result for a reply status other than 0; the check command's
// only such status is "not logged in".
constexpr uint8_t kCheckRefused = 6;

std::atomic<bool> expired{false};
// True from the moment a call is posted until its handler returns, so an operator action does not
// queue a second notice while one is still pending or shown.
std::atomic<bool> handlerRunning{false};

std::mutex& HandlerMutex() {
  static std::mutex m;
  return m;
}

std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}

// Copies the handler under the lock, so a later SetLoginExpiredHandler does not change a call
// already posted. With no handler or no application object, nothing is posted and handlerRunning
// stays false.
void CallHandler() {
  std::function<void()> handler;
  {
    std::lock_guard lock(HandlerMutex());
    handler = Handler();
  }
  QCoreApplication* app = QCoreApplication::instance();
  if (!handler || app == nullptr) return;
  handlerRunning.store(true);
  // Called from the network worker too.
  PostTo(app, [handler] {
    handler();
    handlerRunning.store(false);
  });
}

}  // namespace

void SetLoginExpiredHandler(std::function<void()> handler) {
  std::lock_guard lock(HandlerMutex());
  Handler() = std::move(handler);
}

void ReportLoginExpired(bool operatorAction) {
  // exchange lets exactly one caller since the last clear see false, even when several threads
  // report at the same moment.
  const bool first = !expired.exchange(true);
  if (first || (operatorAction && !handlerRunning.load())) CallHandler();
}

bool LoginExpired() { return expired.load(); }

void ClearLoginExpired() { expired.store(false); }

bool CheckLoginLost(bool operatorAction) {
  if (CheckNet() != kCheckRefused) return false;
  ReportLoginExpired(operatorAction);
  return true;
}

}  // namespace marlo
