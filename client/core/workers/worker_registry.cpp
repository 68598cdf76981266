#include "client/core/workers/worker_registry.h"

#include <QPointer>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <vector>

#include "client/core/workers/worker_thread.h"

namespace marlo {
namespace {

std::mutex g_mutex;
std::vector<WorkerThread*> g_workers;

// The workers there now. Only the window thread frees workers, and it is the
// thread that asks, so none of them goes while the caller holds the list.
std::vector<QPointer<WorkerThread>> Snapshot() {
  std::lock_guard lock(g_mutex);
  return {g_workers.begin(), g_workers.end()};
}

}  // namespace

namespace detail {

void EnterWorker(WorkerThread* worker) {
  std::lock_guard lock(g_mutex);
  g_workers.push_back(worker);
}

void LeaveWorker(WorkerThread* worker) {
  std::lock_guard lock(g_mutex);
  g_workers.erase(std::remove(g_workers.begin(), g_workers.end(), worker), g_workers.end());
}

}  // namespace detail

void TerminateAllWorkers() {
  for (const QPointer<WorkerThread>& w : Snapshot())
    if (w) w->terminateWorker();
}

void WaitForUnfinishedWork() {
  for (const QPointer<WorkerThread>& w : Snapshot())
    while (w && w->inUnfinishedWork() && !w->isFinished()) QThread::msleep(10);
}

void JoinAllWorkers() {
  const std::vector<QPointer<WorkerThread>> all = Snapshot();
  for (const QPointer<WorkerThread>& w : all)
    if (w) w->terminateWorker();
  for (const QPointer<WorkerThread>& w : all) {
    if (!w) continue;
    w->wait();
    if (w->freesItself()) delete w.data();
  }
}

}  // namespace marlo
