/*
 * Small blocking-socket helpers for loopback test servers and clients. ListenOnLoopback builds on
 * BindToLoopback, and ConnectToLoopback dials the port either returns. ReadAll and WriteAll loop
 * until every byte has moved, and ReadFrameBytes uses ReadAll twice: once for the fixed header,
 * then for the payload length that header gives.
 */
#include "loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "brevik/frame.h"

namespace marlo::testsupport {
namespace {

sockaddr_in LoopbackAddress(int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  return addr;
}

}  // namespace

int BindToLoopback(int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // Port 0 lets the system choose a free port; getsockname then reads back the chosen port in
  // network order, hence ntohs below.
  sockaddr_in addr = LoopbackAddress(0);
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

int ListenOnLoopback(int backlog, int* port) {
  const int fd = BindToLoopback(port);
  if (fd >= 0 && ::listen(fd, backlog) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int ConnectToLoopback(int port, const char* from) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (from != nullptr) {
    // Port 0 here fixes only the source address; the system still picks the source port.
    sockaddr_in source = LoopbackAddress(0);
    // inet_pton returns 1 only for a valid dotted IPv4 address, so any other text fails the
    // connection before it is attempted.
    if (::inet_pton(AF_INET, from, &source.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0) {
      ::close(fd);
      return -1;
    }
  }
  const sockaddr_in addr = LoopbackAddress(port);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadAll(int fd, uint8_t* out, size_t n) {
  while (n > 0) {
    // recv may return fewer bytes than asked. A return of 0 (peer closed) or below 0 (an error,
    // EINTR included) ends the read with false.
    const ssize_t got = ::recv(fd, out, n, 0);
    if (got <= 0) return false;
    out += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (n > 0) {
    // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE.
    const ssize_t put = ::send(fd, p, n, MSG_NOSIGNAL);
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

bool ReadFrameBytes(int fd, std::vector<uint8_t>& frame) {
  frame.resize(kFrameHeaderSize);
  if (!ReadAll(fd, frame.data(), kFrameHeaderSize)) return false;
  uint32_t length = 0;
  // memcpy avoids an unaligned load, and it keeps the four bytes in the host's byte order.
  std::memcpy(&length, frame.data() + 24, sizeof length);  // the header's payload length
  // The check runs before the resize, so a bad length never allocates. A length of 0 leaves only
  // the header, and ReadAll with n 0 returns true.
  if (length > kMaxFramePayload) return false;
  frame.resize(kFrameHeaderSize + length);
  return ReadAll(fd, frame.data() + kFrameHeaderSize, length);
}

}  // namespace marlo::testsupport
