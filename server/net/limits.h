// What one connection may take of the server: time to finish a frame, to take
// a reply, to stay silent, and how many connections there may be at once.
#pragma once

#include <cstddef>

namespace marlo::topupd {

struct ConnectionLimits {
  int idleMs = 900000;        // silence of a logged-in connection
  int loginIdleMs = 10000;    // silence (or refused requests only) before a login
  int frameMs = 30000;        // a frame must be complete this long after its first byte
  int sendMs = 10000;         // a reply must be taken by the peer within this
  size_t perAddress = 100;    // connections from one peer address
  size_t total = 15000;       // connections at all
};

}  // namespace marlo::topupd
