/*
 * Keeps the pump callback and the anti-freeze switch in process-wide atomics, so any thread can
 * set or read them without a lock.
 */
#include "api/channel/message_pump.h"

#include <atomic>

namespace marlo {
namespace {
std::atomic<void (*)()> g_pump{nullptr};
std::atomic<bool> g_antiFreeze{false};
}  // namespace

void SetPump(void (*pump)()) { g_pump.store(pump); }

void PumpMessages() {
  // The pointer is loaded once, so the pointer tested is the pointer called.
  if (auto pump = g_pump.load()) pump();
}

void SetAntiFreeze(bool on) { g_antiFreeze.store(on); }
bool AntiFreeze() { return g_antiFreeze.load(); }

void PumpDuringSocketWait() {
  if (AntiFreeze()) PumpMessages();
}

}  // namespace marlo
