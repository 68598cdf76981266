// A loopback server that accepts every connection and never says a word:
// a request sent to it waits for its reply until the read time-out. When the
// process's transport is TLS it completes the handshake first (with the test
// certificate), so that the silence is the reply's, not the handshake's.
#pragma once

#include <optional>

#include "loopback_listener.h"

namespace marlo::test {

class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  int port() const { return port_; }
  // Stops listening and drops every connection: the address now refuses.
  void close();

 private:
  std::optional<testsupport::LoopbackListener> listener_;
  int port_ = 0;
};

}  // namespace marlo::test
