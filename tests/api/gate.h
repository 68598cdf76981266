// Holds a server reply back until the test opens the gate, so that a test can
// keep a connection busy for exactly as long as it needs.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace marlo::test {

class Gate {
 public:
  void open() { open_.store(true); }
  // Bounded, so that a failing test cannot hang the run.
  void wait() const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!open_.load() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  std::atomic<bool> open_{false};
};

}  // namespace marlo::test
