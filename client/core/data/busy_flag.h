// The busy flag of a shared data set (its tag): wait in 10 ms steps while
// another side holds it, take it, and give it back even when the work fails.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace marlo {

class BusyFlagGuard {
 public:
  explicit BusyFlagGuard(std::atomic<int>& flag) : flag_(flag) {
    int expected = 0;
    while (!flag_.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
      expected = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~BusyFlagGuard() { flag_.store(0, std::memory_order_release); }
  BusyFlagGuard(const BusyFlagGuard&) = delete;
  BusyFlagGuard& operator=(const BusyFlagGuard&) = delete;

 private:
  std::atomic<int>& flag_;
};

}  // namespace marlo
