/*
 * Ties each worker's registry entry to its constructor and destructor. It shares one stop flag and
 * one condition variable, under sleepMutex_, among terminateWorker, pause, wakeUp and
 * runOnCreatorThread. When run() returns, EndOfRun runs directly on the worker's own thread, and
 * deleteLater is queued while free-on-finish is on.
 */
#include "client/core/workers/worker_thread.h"

#include <chrono>

#include "brevik/tls_settings.h"
#include "client/core/workers/hand_over.h"
#include "client/core/workers/worker_registry.h"

namespace marlo {
namespace {

void EndOfRun() {
  ReleaseThreadTlsState();
  HandOver();
}

}  // namespace

WorkerThread::WorkerThread(QObject* parent) : QThread(parent) {
  detail::EnterWorker(this);
  setFreeOnFinish(true);
  // Emitted on the worker's thread once run() has returned, before wait()
  // returns. Qt never joins the thread, so what it holds of the TLS library
  // is freed here rather than after the process may have begun to exit.
  connect(this, &QThread::finished, this, &EndOfRun, Qt::DirectConnection);
}

// Leaves the registry first, then ends and joins the thread before the members go, so run() never
// touches a freed object.
WorkerThread::~WorkerThread() {
  detail::LeaveWorker(this);
  terminateWorker();
  wait();
}

void WorkerThread::terminateWorker() {
  {
    // Set under the mutex so that a pause between its predicate test and its wait cannot miss the
    // notify.
    std::lock_guard lock(sleepMutex_);
    stop_.store(true);
  }
  sleepWake_.notify_all();
}

bool WorkerThread::wait(QDeadlineTimer deadline) {
  const bool ended = QThread::wait(deadline);
  // On a time-out the thread still runs, so TakeOver is skipped.
  if (ended) TakeOver();
  return ended;
}

void WorkerThread::setFreeOnFinish(bool on) {
  freeOnFinish_ = on;
  if (freeConnection_) disconnect(freeConnection_);
  freeConnection_ = {};
  if (on) freeConnection_ = connect(this, &QThread::finished, this, &QObject::deleteLater);
}

bool WorkerThread::pause(int ms) {
  std::unique_lock lock(sleepMutex_);
  // A negative ms counts as 0. Clearing woken_ makes one wakeUp end exactly one sleep.
  sleepWake_.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms), [this] { return stop_.load() || woken_; });
  woken_ = false;
  return !stop_.load();
}

void WorkerThread::wakeUp() {
  {
    std::lock_guard lock(sleepMutex_);
    woken_ = true;
  }
  sleepWake_.notify_all();
}

void WorkerThread::deliver(std::function<void()> call) { PostTo(this, std::move(call)); }

bool WorkerThread::runOnCreatorThread(std::function<void()> call) {
  struct Done {
    std::mutex m;
    bool done = false;
  };
  // Shared, so the queued call can still mark done after this function gave up and returned false.
  auto state = std::make_shared<Done>();
  deliver([this, state, call = std::move(call)] {
    call();
    {
      std::lock_guard lock(state->m);
      state->done = true;
    }
    std::lock_guard lock(sleepMutex_);
    sleepWake_.notify_all();
  });
  std::unique_lock lock(sleepMutex_);
  while (!stop_.load()) {
    {
      std::lock_guard doneLock(state->m);
      if (state->done) return true;
    }
    sleepWake_.wait_for(lock, std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace marlo
