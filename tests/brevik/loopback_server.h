// A TCP server on 127.0.0.1 with a system-chosen port, for transport tests.
// Every accepted connection is served by the handler on its own thread; the
// handler's socket is blocking and is shut down when the handler returns.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "brevik/frame.h"
#include "brevik/tls_settings.h"
#include "loopback_listener.h"

namespace marlo::test {

class LoopbackServer {
 public:
  // Its handlers read and write bare frames: clients of this process speak them in clear.
  explicit LoopbackServer(std::function<void(int fd)> handler)
      : listener_([handler = std::move(handler)](int fd, int) { handler(fd); }) {
    SetTlsSettings({"", true});
  }

  int Port() const { return listener_.port(); }
  int Accepted() const { return listener_.accepted(); }

 private:
  testsupport::LoopbackListener listener_;
};

// Helpers for handlers.
struct ReceivedFrame {
  ClientId clientId{};
  std::vector<uint8_t> payload;
};
// Reads one whole frame; false at end of stream or on a malformed frame.
bool ReadFrame(int fd, ReceivedFrame& frame);
void SendBytes(int fd, std::span<const uint8_t> bytes);
void SendBytes(int fd, const std::string& bytes);
// Blocks until the client closes its end (or 10 s pass, so a broken test cannot hang).
void WaitForPeerClose(int fd);

// A port on 127.0.0.1 that is bound but not listening, so connecting to it is refused.
class ClosedPort {
 public:
  ClosedPort();
  ~ClosedPort();
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace marlo::test
