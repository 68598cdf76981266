// Who may hold a connection: the cap per peer address and the server's cap.
// A connection that has not logged in gives way to a new one: at a cap, the
// newcomer takes the place of the oldest connection of its address that has
// not logged in (at the server's cap, the oldest of any address). A logged-in
// connection is never closed to make room; when none can give way, the
// newcomer is refused. Each step is O(1): the connections not logged in are
// kept in order of arrival, per address and in all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace marlo::topupd {

class Admission {
 public:
  using Id = uint64_t;  // a connection, as the network numbers them

  struct Verdict {
    enum Kind { Admitted, GiveWay, Refused } kind = Refused;
    Id victim = 0;              // GiveWay: the connection to close before asking again
    std::string victimAddress;  // GiveWay: its address
    bool serverCap = false;     // GiveWay, Refused: the server's cap (else the address's)
  };

  Admission(size_t perAddress, size_t total) : perAddress_(perAddress), total_(total) {}

  // Admits connection id from address (counted, not logged in), or names the
  // connection that must give way first, or refuses it.
  Verdict Admit(Id id, const std::string& address);
  // The connection has (or no longer has) a logged-in client behind it.
  void SetLoggedIn(Id id, bool loggedIn);
  // The connection has ended. Unknown ids are ignored.
  void Remove(Id id);
  size_t Total() const;

 private:
  using Queue = std::list<Id>;
  struct Peer {
    size_t connections = 0;
    Queue waiting;  // not logged in, oldest first
  };
  struct Place {
    std::string address;
    bool waiting = true;
    Queue::iterator inPeer;
    Queue::iterator inAll;
  };
  void Wait(Place& place, Peer& peer, Id id);
  void StopWaiting(Place& place, Peer& peer);

  const size_t perAddress_;
  const size_t total_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Peer> peers_;
  std::unordered_map<Id, Place> places_;
  Queue waiting_;  // not logged in, of every address, oldest first
};

}  // namespace marlo::topupd
