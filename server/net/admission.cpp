/*
 * Admission decisions are made under one mutex over three structures: places_ holds every counted
 * connection by id, peers_ holds per address a count and the queue of its connections not logged
 * in, and waiting_ queues those of all addresses. A waiting place keeps iterators into both
 * queues, so leaving them takes constant time. Admit counts and queues a newcomer, SetLoggedIn
 * takes it out of the queues or puts it back, and Remove uncounts it. After a GiveWay verdict the
 * caller is to close the victim and ask Admit again.
 */
#include "server/net/admission.h"

namespace marlo::topupd {

Admission::Verdict Admission::Admit(Id id, const std::string& address) {
  std::lock_guard lock(mutex_);
  Verdict v;
  const auto giveWay = [&](Id victim, bool serverCap) {
    v.kind = Verdict::GiveWay;
    v.victim = victim;
    v.victimAddress = places_.at(victim).address;
    v.serverCap = serverCap;
    return v;
  };
  const auto found = peers_.find(address);
  // The address's cap is checked before the server's. With perAddress 100 and 100 connections from
  // the address, the newcomer can only displace the oldest waiting connection of that same
  // address. When none of them wait, it is refused with serverCap false.
  if (found != peers_.end() && found->second.connections >= perAddress_) {
    if (found->second.waiting.empty()) return v;
    return giveWay(found->second.waiting.front(), false);
  }
  if (places_.size() >= total_) {
    v.serverCap = true;
    if (waiting_.empty()) return v;
    return giveWay(waiting_.front(), true);
  }
  Peer& peer = peers_[address];
  ++peer.connections;
  Place& place = places_[id];
  place.address = address;
  // A new connection counts as not logged in, so it joins both queues as the newest.
  Wait(place, peer, id);
  v.kind = Verdict::Admitted;
  return v;
}

void Admission::Wait(Place& place, Peer& peer, Id id) {
  place.waiting = true;
  place.inPeer = peer.waiting.insert(peer.waiting.end(), id);
  place.inAll = waiting_.insert(waiting_.end(), id);
}

void Admission::StopWaiting(Place& place, Peer& peer) {
  if (!place.waiting) return;
  place.waiting = false;
  peer.waiting.erase(place.inPeer);
  waiting_.erase(place.inAll);
}

void Admission::SetLoggedIn(Id id, bool loggedIn) {
  std::lock_guard lock(mutex_);
  const auto it = places_.find(id);
  if (it == places_.end()) return;
  Place& place = it->second;
  // peers_ has an entry for every address in places_, because Remove erases it only when the count
  // falls to zero.
  Peer& peer = peers_[place.address];
  // A connection whose login has ended queues again, as the newest.
  if (loggedIn) {
    StopWaiting(place, peer);
  } else if (!place.waiting) {
    Wait(place, peer, id);
  }
}

void Admission::Remove(Id id) {
  std::lock_guard lock(mutex_);
  const auto it = places_.find(id);
  if (it == places_.end()) return;
  const auto peer = peers_.find(it->second.address);
  StopWaiting(it->second, peer->second);
  if (--peer->second.connections == 0) peers_.erase(peer);
  places_.erase(it);
}

size_t Admission::Total() const {
  std::lock_guard lock(mutex_);
  return places_.size();
}

}  // namespace marlo::topupd
