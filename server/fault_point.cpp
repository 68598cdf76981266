#include "server/fault_point.h"

#include <signal.h>

#include <atomic>

#include "server/log.h"

namespace marlo::topupd {

namespace {
std::atomic<int> salesLeft{0};
}  // namespace

void KillInsideSale(int nth) { salesLeft = nth; }

void SaleFaultPoint() {
  if (salesLeft.load(std::memory_order_relaxed) <= 0) return;
  if (--salesLeft == 0) {
    LogLine("test fault point: killing the server inside a sale");
    ::raise(SIGKILL);
  }
}

}  // namespace marlo::topupd
