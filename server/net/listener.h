// A listening TCP socket.
#pragma once

#include <memory>
#include <string>

namespace marlo::topupd {

class Listener {
 public:
  // Binds address:port (port 0: any free port) and listens; nullptr and the
  // reason on failure.
  static std::unique_ptr<Listener> Bind(const std::string& address, int port, std::string* error);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  int Fd() const { return fd_; }
  int Port() const { return port_; }

  // The next connection, or -1 (non-blocking; *peer gets "address:port").
  int Accept(std::string* peer);

 private:
  Listener(int fd, int port) : fd_(fd), port_(port) {}
  int fd_;
  int port_;
};

}  // namespace marlo::topupd
