// The log of connections closed to make room for new ones: one line per
// address a minute, however many give way, so that a flood of sockets does
// not flood the log as well.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>

namespace marlo::topupd {

class EvictionLog {
 public:
  using Clock = std::chrono::steady_clock;

  // Counts one connection of address closed to make room; the line to log
  // when the address had none logged in the last minute, else "" (the count
  // goes into its next line).
  std::string Note(const std::string& address, bool serverCap, Clock::time_point now);

 private:
  struct Entry {
    Clock::time_point logged;
    size_t unlogged = 0;
  };
  void Prune(Clock::time_point now);

  std::unordered_map<std::string, Entry> entries_;
  size_t pruneAt_ = 1024;
};

}  // namespace marlo::topupd
