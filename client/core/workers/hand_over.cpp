#include "client/core/workers/hand_over.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <utility>

namespace marlo {
namespace {

// Released by every thread before it hands something over, acquired by the
// thread that takes it: one for all, as the window thread's queue is one.
std::atomic<unsigned> g_handOvers{0};

// The call travels in an event of ours, filled in full before HandOver and
// then given to Qt only as a pointer. (A functor handed to invokeMethod is
// copied into Qt's own call object after any mark we could make, so its
// reads and its free on the other thread would be unordered for a race
// detector.)
class CallEvent : public QEvent {
 public:
  static QEvent::Type kind() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }

  CallEvent(QObject* context, std::function<void()> call)
      : QEvent(kind()), context_(context), call_(std::move(call)) {}

  // Also deleted unrun, on whichever thread drops the courier's queue.
  ~CallEvent() override { TakeOver(); }

  void run() {
    if (context_) call_();
  }

 private:
  QPointer<QObject> context_;
  std::function<void()> call_;
};

// Receives one CallEvent on the context's thread; posted events reach their
// thread in the order they were posted, whatever object they are for, so calls
// keep the order they were made in.
class Courier : public QObject {
 public:
  bool event(QEvent* e) override {
    TakeOver();  // before the event is first read
    if (e->type() != CallEvent::kind()) return QObject::event(e);
    static_cast<CallEvent*>(e)->run();
    deleteLater();
    return true;
  }
};

}  // namespace

void HandOver() { g_handOvers.fetch_add(1, std::memory_order_release); }

void TakeOver() { (void)g_handOvers.load(std::memory_order_acquire); }

void PostTo(QObject* context, std::function<void()> call) {
  auto* courier = new Courier;
  courier->moveToThread(context->thread());
  auto* event = new CallEvent(context, std::move(call));
  HandOver();
  QCoreApplication::postEvent(courier, event);
}

}  // namespace marlo
