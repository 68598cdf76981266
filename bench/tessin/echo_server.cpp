#include "echo_server.h"

#include "loopback_socket.h"

namespace marlo::bench {

EchoServer::EchoServer(std::vector<uint8_t> replyFrame)
    : reply_(std::move(replyFrame)), listener_([this](int fd, int) { serve(fd); }) {}

void EchoServer::serve(int fd) {
  std::vector<uint8_t> request;
  while (testsupport::ReadFrameBytes(fd, request)) {
    if (!testsupport::WriteAll(fd, reply_.data(), reply_.size())) return;
  }
}

}  // namespace marlo::bench
