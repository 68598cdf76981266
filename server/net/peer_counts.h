// Open connections per peer address, for the cap per address.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace marlo::topupd {

class PeerCounts {
 public:
  // Counts one more connection from address unless it has `cap` already.
  bool TryAdd(const std::string& address, size_t cap);
  void Remove(const std::string& address);
  size_t Total() const;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, size_t> counts_;
  size_t total_ = 0;
};

}  // namespace marlo::topupd
