// Taking a connection's busy flag: one exchange at a time on a connection.
#pragma once

#include <atomic>
#include <cstdint>

namespace marlo {

// Sets the flag from 0 to 1 in one compare-and-set. While another holder has
// it, sleeps 10 ms, counts 10 ms towards timeoutMs and, with pump, lets the
// caller's message pump run between polls. False once the count reaches
// timeoutMs.
bool TakeBusyFlag(std::atomic<int>& flag, int32_t timeoutMs, bool pump);

// Holds a taken busy flag and clears it when dropped.
class BusyFlagHold {
 public:
  BusyFlagHold() = default;
  explicit BusyFlagHold(std::atomic<int>& flag) : flag_(&flag) {}
  BusyFlagHold(BusyFlagHold&& o) noexcept : flag_(o.flag_) { o.flag_ = nullptr; }
  BusyFlagHold& operator=(BusyFlagHold&&) = delete;
  ~BusyFlagHold() {
    if (flag_ != nullptr) flag_->store(0);
  }

 private:
  std::atomic<int>* flag_ = nullptr;
};

}  // namespace marlo
