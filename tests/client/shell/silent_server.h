// A loopback server that accepts every connection and never says a word:
// a request sent to it waits for its reply until the read time-out.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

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
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<int> accepted_;
};

}  // namespace marlo::test
