// What every background worker shares: a thread that runs until it is asked
// to end, sleeps that end early when it is, handlers that run on the thread
// that created the worker (the window thread), freeing itself when its loop
// ends, and a place in the program's registry of workers
// (worker_registry.h), which joins every one of them at the end of the run.
#pragma once

#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace marlo {

// A window's method together with the window: called on the window thread,
// and only while the window still exists. A handler without a window is
// always called (tests, and callers that outlive the worker anyway).
template <class... Args>
struct Handler {
  QPointer<QObject> context;
  bool guarded = false;
  std::function<void(Args...)> fn;

  Handler() = default;
  Handler(QObject* window, std::function<void(Args...)> f)
      : context(window), guarded(window != nullptr), fn(std::move(f)) {}
  explicit operator bool() const { return static_cast<bool>(fn); }
  void operator()(Args... args) const {
    if (fn && (!guarded || context)) fn(args...);
  }
};

class WorkerThread : public QThread {
  Q_OBJECT
 public:
  explicit WorkerThread(QObject* parent = nullptr);
  // Asks the loop to end and waits for it.
  ~WorkerThread() override;

  // Asks the loop to end; it does so at its next check or sleep. With
  // free-on-finish (the default) the object then deletes itself on its
  // creating thread's event loop.
  void terminateWorker();
  bool terminating() const { return stop_.load(); }
  // QThread::wait; once it returned true, everything the thread did is
  // visible here, to a race detector too (see HandOver).
  bool wait(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
  void setFreeOnFinish(bool on);
  bool freesItself() const { return freeOnFinish_; }
  // True while the worker is inside work that an end must not cut off.
  bool inUnfinishedWork() const { return unfinished_.load() > 0; }

 protected:
  // Marks, for its scope, work that must be finished once begun (the steps of
  // a sale between a promise and its record): the program's end waits for it
  // before it closes the library's connections.
  class UnfinishedWork {
   public:
    explicit UnfinishedWork(WorkerThread& worker) : worker_(worker) { worker_.unfinished_.fetch_add(1); }
    ~UnfinishedWork() { worker_.unfinished_.fetch_sub(1); }
    UnfinishedWork(const UnfinishedWork&) = delete;
    UnfinishedWork& operator=(const UnfinishedWork&) = delete;

   private:
    WorkerThread& worker_;
  };

  // Sleeps ms milliseconds; false (at once) when the worker is asked to end.
  // A wakeUp ends the sleep early (or the next one, if none is under way).
  bool pause(int ms);
  void wakeUp();
  // Runs call on the thread the worker was created on (queued), unless the
  // worker is gone by then.
  void deliver(std::function<void()> call);
  // Runs call on the creating thread and waits for it to finish. False, without
  // waiting further, when the worker is asked to end first (the call may then
  // still run later, or never if the worker is gone by then).
  bool runOnCreatorThread(std::function<void()> call);

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> unfinished_{0};
  bool freeOnFinish_ = false;
  bool woken_ = false;  // under sleepMutex_
  std::mutex sleepMutex_;
  std::condition_variable sleepWake_;
  QMetaObject::Connection freeConnection_;
};

}  // namespace marlo
