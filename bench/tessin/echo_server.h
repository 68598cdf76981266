// A loopback server answering every frame with one fixed reply frame, as fast
// as it can: the other end of both loops the benchmark compares.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace marlo::bench {

class EchoServer {
 public:
  explicit EchoServer(std::vector<uint8_t> replyFrame);
  ~EchoServer();
  int port() const { return port_; }

 private:
  void acceptLoop();
  void serve(int fd);

  std::vector<uint8_t> reply_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<int> fds_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace marlo::bench
