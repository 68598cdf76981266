/*
 * Tracks, under a mutex, which address holds each client id and how many connections carry it.
 * Claim adds one and Release takes one away, forgetting the id at zero. Example: after address A
 * claims twice, address B is refused with holder A until A has released twice.
 */
#include "server/net/client_addresses.h"

namespace marlo::topupd {

bool ClientAddresses::Claim(const ClientId& client, const std::string& address, std::string* holder) {
  std::lock_guard lock(mutex_);
  Holder& h = held_[client];
  if (h.connections > 0 && h.address != address) {
    if (holder != nullptr) *holder = h.address;
    return false;
  }
  h.address = address;
  ++h.connections;
  return true;
}

void ClientAddresses::Release(const ClientId& client) {
  std::lock_guard lock(mutex_);
  const auto it = held_.find(client);
  if (it == held_.end()) return;
  if (--it->second.connections == 0) held_.erase(it);
}

}  // namespace marlo::topupd
