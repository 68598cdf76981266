#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace marlo::test {
namespace {

// Binds a TCP socket to 127.0.0.1 on a port the system picks; returns the fd.
int BindLoopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    throw std::runtime_error("bind to loopback failed");
  }
  port = ntohs(addr.sin_port);
  return fd;
}

}  // namespace

LoopbackServer::LoopbackServer(std::function<void(int fd)> handler) : handler_(std::move(handler)) {
  listenFd_ = BindLoopback(port_);
  if (listen(listenFd_, 16) != 0) throw std::runtime_error("listen failed");
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  acceptor_.join();
  close(listenFd_);
  std::lock_guard lock(mutex_);
  for (auto& t : handlers_) t.join();
}

void LoopbackServer::AcceptLoop() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++accepted_;
    std::lock_guard lock(mutex_);
    handlers_.emplace_back([this, fd] {
      handler_(fd);
      close(fd);
    });
  }
}

bool ReadFrame(int fd, ReceivedFrame& frame) {
  std::vector<uint8_t> buf;
  uint8_t chunk[4096];
  for (;;) {
    const FrameParse r = ParseFrame(buf);
    if (r.status == FrameStatus::Error) return false;
    if (r.status == FrameStatus::Complete) {
      frame.clientId = r.clientId;
      frame.payload.assign(r.payload.begin(), r.payload.end());
      return true;
    }
    // Read no further than this frame, so that the next one stays in the socket.
    const size_t want = r.frameSize ? r.frameSize - buf.size() : kFrameHeaderSize - buf.size();
    const ssize_t n = recv(fd, chunk, std::min(want, sizeof chunk), 0);
    if (n <= 0) return false;
    buf.insert(buf.end(), chunk, chunk + n);
  }
}

void SendBytes(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    bytes = bytes.subspan(static_cast<size_t>(n));
  }
}

void SendBytes(int fd, const std::string& bytes) {
  SendBytes(fd, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void WaitForPeerClose(int fd) {
  uint8_t sink[256];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return;
    if (recv(fd, sink, sizeof sink, 0) <= 0) return;
  }
}

ClosedPort::ClosedPort() { fd_ = BindLoopback(port_); }

ClosedPort::~ClosedPort() { close(fd_); }

}  // namespace marlo::test
