// A loopback server answering every frame with one fixed reply frame, as fast
// as it can, in clear or over TLS: the other end of the loops the benchmarks compare.
#pragma once

#include <cstdint>
#include <vector>

#include "loopback_listener.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace marlo::bench {

class EchoServer {
 public:
  // tls: a server context to speak TLS with (kept by the caller); nullptr: plain TCP.
  explicit EchoServer(std::vector<uint8_t> replyFrame, SSL_CTX* tls = nullptr);
  int port() const { return listener_.port(); }

 private:
  void serve(int fd);
  void serveTls(int fd);

  std::vector<uint8_t> reply_;
  SSL_CTX* tls_;
  testsupport::LoopbackListener listener_;  // last: its threads use reply_
};

}  // namespace marlo::bench
