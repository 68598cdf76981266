/*
 * Test-only faults. KillInsideSale arms a countdown; each SaleFaultPoint call lowers it, and the
 * call that reaches zero raises SIGKILL. DropSaleReplies sets the sale ordinals whose replies are
 * dropped. SaleReplyFaultPoint numbers each sale under dropMutex; for a listed ordinal it shuts
 * down the client's socket by its peer and returns a reply marked unsent.
 */
#include "server/fault_point.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include "server/log.h"

namespace marlo::topupd {

namespace {

// 0 or below means off; KillInsideSale(3) makes the third SaleFaultPoint call fatal.
std::atomic<int> salesLeft{0};

std::mutex dropMutex;
std::vector<int> dropAt;  // under dropMutex
// Restarted at 0 by every DropSaleReplies call.
int salesServed = 0;      // under dropMutex

// "address:port" of a socket's peer, as the network layer names it.
std::string PeerOf(int fd) {
  sockaddr_storage addr{};
  socklen_t size = sizeof addr;
  // An empty result on failure or for a family other than IPv4/IPv6.
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) return {};
  char text[INET6_ADDRSTRLEN] = {};
  int port = 0;
  if (addr.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
    ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
    port = ntohs(a->sin6_port);
  } else {
    return {};
  }
  // IPv6 text is not bracketed, so it reads as, for example, ::1:5000.
  return std::string(text) + ":" + std::to_string(port);
}

// Shuts down the server's socket whose peer is `peer`: the peer reads the
// end of the stream, and the connection's pending read fails, which closes it.
bool ShutDownConnectionOf(std::string_view peer) {
  // Scans the process's own descriptors through /proc, since only the peer text is known here.
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(fds)) {
    const int fd = std::atoi(entry->d_name);
    struct stat st {};
    // Entries such as "." parse to 0 and are skipped with stdin, stdout and stderr. Every socket
    // whose peer matches is shut down.
    if (fd <= 2 || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    if (PeerOf(fd) == peer) {
      ::shutdown(fd, SHUT_RDWR);
      found = true;
    }
  }
  ::closedir(fds);
  return found;
}

}  // namespace

void KillInsideSale(int nth) { salesLeft = nth; }

void SaleFaultPoint() {
  // A relaxed load keeps the off case cheap; the decrement itself is atomic.
  if (salesLeft.load(std::memory_order_relaxed) <= 0) return;
  if (--salesLeft == 0) {
    LogLine("test fault point: killing the server inside a sale");
    ::raise(SIGKILL);
  }
}

void DropSaleReplies(std::vector<int> nths) {
  std::lock_guard<std::mutex> lock(dropMutex);
  dropAt = std::move(nths);
  salesServed = 0;
}

Reply SaleReplyFaultPoint(std::string_view peer, Reply reply) {
  int nth = 0;
  {
    std::lock_guard<std::mutex> lock(dropMutex);
    // With no list set, sales are not counted at all.
    if (dropAt.empty()) return reply;
    // Numbered under the lock, so concurrent sales get distinct ordinals: with {2}, the second
    // sale's reply is dropped.
    nth = ++salesServed;
    if (std::find(dropAt.begin(), dropAt.end(), nth) == dropAt.end()) return reply;
  }
  // The sockets are shut down outside the lock, since the scan may take a while.
  const bool closed = ShutDownConnectionOf(peer);
  LogLine("test fault point: reply of sale " + std::to_string(nth) + " (result " +
          reply.status + ") dropped" + (closed ? ", connection closed" : ""));
  // The sale itself stays as done; only its answer is withheld.
  reply.bytes.clear();
  reply.send = false;
  reply.note = "reply dropped by the test fault point";
  return reply;
}

}  // namespace marlo::topupd
