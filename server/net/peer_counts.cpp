/*
 * Keeps a per-address count and a running total under one mutex: TryAdd refuses at the cap, and
 * Remove ignores unknown addresses and drops an address's entry once its count reaches zero.
 */
#include "server/net/peer_counts.h"

namespace marlo::topupd {

bool PeerCounts::TryAdd(const std::string& address, size_t cap) {
  std::lock_guard lock(mutex_);
  size_t& n = counts_[address];
  if (n >= cap) return false;
  ++n;
  ++total_;
  return true;
}

void PeerCounts::Remove(const std::string& address) {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(address);
  if (it == counts_.end()) return;
  --total_;
  if (--it->second == 0) counts_.erase(it);
}

size_t PeerCounts::Total() const {
  std::lock_guard lock(mutex_);
  return total_;
}

}  // namespace marlo::topupd
