#include "scripted_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <span>

#include "brevik/frame.h"

namespace marlo::test {
namespace {

bool ReadAll(int fd, uint8_t* out, size_t n) {
  while (n > 0) {
    const ssize_t got = ::recv(fd, out, n, 0);
    if (got <= 0) return false;
    out += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

void WriteAll(int fd, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (n > 0) {
    const ssize_t put = ::send(fd, p, n, MSG_NOSIGNAL);
    if (put <= 0) return;
    p += put;
    n -= static_cast<size_t>(put);
  }
}

std::vector<uint8_t> Header(uint32_t length) {
  std::vector<uint8_t> frame = BuildFrame(ClientId{}, {});
  std::memcpy(frame.data() + 24, &length, sizeof length);
  return frame;
}

}  // namespace

ScriptedServer::ScriptedServer(Handler handler) : handler_(std::move(handler)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listenFd_, 64);
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

ScriptedServer::~ScriptedServer() {
  stopping_.store(true);
  ::shutdown(listenFd_, SHUT_RDWR);
  acceptor_.join();
  {
    std::lock_guard lock(mutex_);
    for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
  }
  for (auto& t : threads_) t.join();
  for (int fd : fds_) ::close(fd);
  ::close(listenFd_);
}

void ScriptedServer::setHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

std::vector<Request> ScriptedServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<Request> ScriptedServer::requests(int32_t command) const {
  std::vector<Request> out;
  for (auto& r : requests()) {
    if (r.command == command) out.push_back(r);
  }
  return out;
}

bool ScriptedServer::waitForRequests(size_t n, std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (requests().size() >= n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

bool ScriptedServer::waitForConnections(int n, std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (connections() >= n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

void ScriptedServer::acceptLoop() {
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (stopping_.load()) return;
      continue;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard lock(mutex_);
    if (stopping_.load()) {
      ::close(fd);
      return;
    }
    const int connection = accepted_.fetch_add(1);
    fds_.push_back(fd);
    threads_.emplace_back([this, fd, connection] { serve(fd, connection); });
  }
}

void ScriptedServer::serve(int fd, int connection) {
  for (;;) {
    std::vector<uint8_t> frame(kFrameHeaderSize);
    if (!ReadAll(fd, frame.data(), frame.size())) break;
    uint32_t length = 0;
    std::memcpy(&length, frame.data() + 24, sizeof length);
    if (length > kMaxFramePayload) break;
    frame.resize(kFrameHeaderSize + length);
    if (!ReadAll(fd, frame.data() + kFrameHeaderSize, length)) break;
    const FrameParse parsed = ParseFrame(frame);
    if (parsed.status != FrameStatus::Complete || parsed.payload.size() < 4) break;

    Request request;
    request.connection = connection;
    request.clientId = parsed.clientId;
    std::memcpy(&request.command, parsed.payload.data(), 4);
    request.body.assign(reinterpret_cast<const char*>(parsed.payload.data()) + 4, parsed.payload.size() - 4);
    Handler handler;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      handler = handler_;
    }
    const Reply reply = handler ? handler(request) : Reply{Answer::Frame, {}};
    const auto* bytes = reinterpret_cast<const uint8_t*>(reply.payload.data());
    const std::vector<uint8_t> good = BuildFrame(ClientId{}, std::span(bytes, reply.payload.size()));
    switch (reply.answer) {
      case Answer::Frame:
        WriteAll(fd, good.data(), good.size());
        continue;
      case Answer::Nothing:
        continue;
      case Answer::Close:
        break;
      case Answer::CloseMidFrame:
        WriteAll(fd, good.data(), kFrameHeaderSize / 2);
        break;
      case Answer::ShortFrame: {
        const auto header = Header(static_cast<uint32_t>(reply.payload.size() + 10));
        WriteAll(fd, header.data(), header.size());
        WriteAll(fd, reply.payload.data(), reply.payload.size());
        break;
      }
      case Answer::Oversize: {
        const auto header = Header(kMaxFramePayload + 1);
        WriteAll(fd, header.data(), header.size());
        continue;  // the client must refuse it on the header alone
      }
      case Answer::Garbage: {
        const std::string junk(64, 'x');
        WriteAll(fd, junk.data(), junk.size());
        continue;
      }
    }
    break;
  }
  ::shutdown(fd, SHUT_RDWR);
}

}  // namespace marlo::test
