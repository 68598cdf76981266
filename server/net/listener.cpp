/*
 * Bind resolves the address with getaddrinfo and takes the first result that a non-blocking,
 * close-on-exec socket can bind and listen on, reporting the port actually bound. When no result
 * works, the error names the last failure. Accept takes one pending connection, turns off Nagle's
 * algorithm on it and renders the peer as host:port. The Listener owns its descriptor and closes
 * it when destroyed.
 */
#include "server/net/listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace marlo::topupd {

namespace {

std::string PeerText(const sockaddr_storage& addr) {
  // Address families other than IPv4 and IPv6 are rendered as "?:0".
  char host[INET6_ADDRSTRLEN] = "?";
  int port = 0;
  if (addr.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &a->sin_addr, host, sizeof host);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &a->sin6_addr, host, sizeof host);
    port = ntohs(a->sin6_port);
  }
  return std::string(host) + ":" + std::to_string(port);
}

}  // namespace

std::unique_ptr<Listener> Listener::Bind(const std::string& address, int port, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int rc = getaddrinfo(address.c_str(), service.c_str(), &hints, &found); rc != 0) {
    if (error != nullptr) *error = address + ": " + gai_strerror(rc);
    return nullptr;
  }
  // why keeps the latest failure, so the error reports the last address tried.
  std::string why = "no address";
  for (addrinfo* ai = found; ai != nullptr; ai = ai->ai_next) {
    const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                            ai->ai_protocol);
    if (fd < 0) {
      why = std::strerror(errno);
      continue;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd, 128) != 0) {
      why = std::strerror(errno);
      ::close(fd);
      continue;
    }
    // The port is read back from the socket, so a request for port 0 reports the port the kernel
    // chose.
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    const int boundPort = bound.ss_family == AF_INET6
                              ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                              : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    freeaddrinfo(found);
    return std::unique_ptr<Listener>(new Listener(fd, boundPort));
  }
  freeaddrinfo(found);
  if (error != nullptr) *error = address + ":" + service + ": " + why;
  return nullptr;
}

Listener::~Listener() { ::close(fd_); }

int Listener::Accept(std::string* peer) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  // Without SOCK_NONBLOCK the accepted socket is blocking, whatever the listener's flags, because
  // on Linux accept4 does not carry O_NONBLOCK over.
  const int fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_CLOEXEC);
  // The listener is non-blocking, so -1 also comes back when no connection is pending.
  if (fd < 0) return -1;
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (peer != nullptr) *peer = PeerText(addr);
  return fd;
}

}  // namespace marlo::topupd
