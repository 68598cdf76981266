// A TCP listener on 127.0.0.1 (a port the system picks) that serves each
// accepted connection on a thread of its own: the one piece behind the tests'
// scripted and silent servers and the benchmarks' echo server.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace marlo::testsupport {

class LoopbackListener {
 public:
  // Runs on the connection's own thread with its blocking socket and its
  // number in accept order, from 0. When it returns the socket is shut down
  // (the peer sees the end of the stream); it is closed with the listener.
  using Serve = std::function<void(int fd, int connection)>;

  // Without a serve function every connection is accepted and held open,
  // never read and never answered.
  explicit LoopbackListener(Serve serve, int backlog = 16);
  // Stops accepting, shuts every connection down so that the serving threads
  // return, waits for them and closes every socket: the port then refuses.
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  int accepted() const { return accepted_.load(); }

 private:
  void acceptLoop();

  Serve serve_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::mutex mutex_;
  std::vector<int> fds_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace marlo::testsupport
