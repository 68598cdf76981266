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

// The object a call is posted to, made for that one call and living in the
// context's thread. Posted events reach a thread in the order they were
// posted, whatever object they are for, so calls keep the order they were
// made in.
class Courier : public QObject {
 public:
  bool event(QEvent* e) override;
};

// The call travels in an event of ours, filled in full before HandOver and
// then given to Qt only as a pointer. (A functor handed to invokeMethod is
// copied into Qt's own call object after any mark we could make, so its
// reads and its free on the other thread would be unordered for a race
// detector.) The event owns its courier: however Qt ends the event (after
// delivering it, or unrun when its thread's queue is dropped), both go.
class CallEvent : public QEvent {
 public:
  static QEvent::Type kind() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }

  CallEvent(Courier* courier, QObject* context, std::function<void()> call)
      : QEvent(kind()), courier_(courier), context_(context), call_(std::move(call)) {}

  ~CallEvent() override {
    TakeOver();
    delete courier_;
  }

  // Runs the call unless its context is gone by now.
  void run() {
    if (context_) call_();
  }

 private:
  Courier* courier_;
  QPointer<QObject> context_;
  std::function<void()> call_;
};

bool Courier::event(QEvent* e) {
  TakeOver();  // before the event is first read
  if (e->type() != CallEvent::kind()) return QObject::event(e);
  static_cast<CallEvent*>(e)->run();
  return true;
}

}  // namespace

void HandOver() { g_handOvers.fetch_add(1, std::memory_order_release); }

void TakeOver() { (void)g_handOvers.load(std::memory_order_acquire); }

void PostTo(QObject* context, std::function<void()> call) {
  auto* courier = new Courier;
  courier->moveToThread(context->thread());
  auto* event = new CallEvent(courier, context, std::move(call));
  HandOver();
  QCoreApplication::postEvent(courier, event);
}

}  // namespace marlo
