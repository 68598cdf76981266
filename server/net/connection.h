// One client connection: frames in, frames out, until the client closes, a
// frame is malformed, or the connection stays silent too long.
#pragma once

#include <string>

#include "server/dispatch.h"

namespace marlo::topupd {

struct ConnectionLimits {
  int idleTimeoutMs = 900000;   // no request at all
  int frameTimeoutMs = 30000;   // a frame begun but not finished
};

// Serves the connection until it ends; never throws, never closes fd (its
// owner does, see ConnectionSet).
void ServeConnection(int fd, const std::string& peer, const DispatchTable& table,
                     Services& services, const ConnectionLimits& limits);

}  // namespace marlo::topupd
