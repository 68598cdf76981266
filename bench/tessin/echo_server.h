// A loopback server answering every frame with one fixed reply frame, as fast
// as it can: the other end of both loops the benchmark compares.
#pragma once

#include <cstdint>
#include <vector>

#include "loopback_listener.h"

namespace marlo::bench {

class EchoServer {
 public:
  explicit EchoServer(std::vector<uint8_t> replyFrame);
  int port() const { return listener_.port(); }

 private:
  void serve(int fd);

  std::vector<uint8_t> reply_;
  testsupport::LoopbackListener listener_;  // last: its threads use reply_
};

}  // namespace marlo::bench
