#include "client/core/workers/hand_over.h"

#include <QObject>

#include <atomic>

namespace marlo {
namespace {

// Released by every thread before it hands something over, acquired by the
// thread that takes it: one for all, as the window thread's queue is one.
std::atomic<unsigned> g_handOvers{0};

}  // namespace

void HandOver() { g_handOvers.fetch_add(1, std::memory_order_release); }

void TakeOver() { (void)g_handOvers.load(std::memory_order_acquire); }

void PostTo(QObject* context, std::function<void()> call) {
  HandOver();
  // Taken before the call's captures are first read.
  QMetaObject::invokeMethod(context, [call = std::move(call)] {
    TakeOver();
    call();
  }, Qt::QueuedConnection);
}

}  // namespace marlo
