/*
 * Counts, per address, the connections closed to make room; the class has no lock of its own. The
 * first note for an address returns a line at once. Later notes return "" until a minute has
 * passed, and then the line carries everything counted since. Example: a note at 0 s reports 1,
 * five more before 60 s return "", and one at 70 s reports 6.
 */
#include "server/net/eviction_log.h"

#include <algorithm>

namespace marlo::topupd {

namespace {
constexpr auto kInterval = std::chrono::minutes(1);
}

std::string EvictionLog::Note(const std::string& address, bool serverCap, Clock::time_point now) {
  if (entries_.size() >= pruneAt_) Prune(now);
  const auto [it, fresh] = entries_.try_emplace(address);
  Entry& e = it->second;
  ++e.unlogged;
  if (!fresh && now - e.logged < kInterval) return {};
  const size_t count = e.unlogged;
  e.logged = now;
  e.unlogged = 0;
  return "peer address " + address + ": " + std::to_string(count) +
         (count == 1 ? " connection" : " connections") + " not logged in closed to make room (" +
         (serverCap ? "server" : "address") + " at its cap; next line for it in a minute at the soonest)";
}

void EvictionLog::Prune(Clock::time_point now) {
  // Addresses quiet for a minute are forgotten; what they had not logged yet
  // is dropped with them.
  std::erase_if(entries_, [&](const auto& entry) { return now - entry.second.logged >= kInterval; });
  // Example: with 3000 addresses left, the next prune comes at 6000; with 100 left, it stays at
  // 1024.
  pruneAt_ = std::max<size_t>(1024, 2 * entries_.size());
}

}  // namespace marlo::topupd
