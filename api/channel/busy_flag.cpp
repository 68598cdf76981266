/*
 * Polls a compare-and-set on the busy flag every 10 ms until the flag is taken or timeoutMs is
 * spent.
 */
#include "api/channel/busy_flag.h"

#include <chrono>
#include <thread>

#include "api/channel/message_pump.h"

namespace marlo {

bool TakeBusyFlag(std::atomic<int>& flag, int32_t timeoutMs, bool pump) {
  constexpr int32_t kPollMs = 10;
  int32_t waited = 0;
  for (;;) {
    int expected = 0;
    if (flag.compare_exchange_strong(expected, 1)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    waited += kPollMs;
    // With timeoutMs 25 the flag is tried three times, and with 0 or less it is still tried once.
    if (waited >= timeoutMs) return false;
    if (pump) PumpMessages();
  }
}

}  // namespace marlo
