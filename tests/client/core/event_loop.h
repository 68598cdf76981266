// Waiting on the test's "window thread" while workers deliver to it.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <chrono>
#include <functional>

namespace marlo::test {

// Runs the event loop (queued handlers, deferred deletes) until pred holds or
// the time is up; the result is pred's last value.
inline bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 20000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (pred()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    QThread::msleep(2);
  }
}

// Lets the event loop run for a while (to show that nothing more arrives).
inline void Spin(int ms) {
  WaitUntil([] { return false; }, ms);
}

}  // namespace marlo::test
