/*
 * Listens on a loopback port and accepts connections on one thread. Each connection is handed to
 * serve_ on its own thread, together with its 0-based connection number. The destructor ends the
 * accept loop by shutting down the listening socket, then shuts down every connection to wake its
 * handler, joins all threads and only then closes the sockets.
 */
#include "loopback_listener.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "loopback_socket.h"

namespace marlo::testsupport {

LoopbackListener::LoopbackListener(Serve serve, int backlog) : serve_(std::move(serve)) {
  listenFd_ = ListenOnLoopback(backlog, &port_);
  // If listening failed, no thread is started and the destructor returns early.
  if (listenFd_ >= 0) acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackListener::~LoopbackListener() {
  // The flag is set before the shutdown, so the accept loop reads its failed accept as the stop.
  stopping_.store(true);
  if (listenFd_ < 0) return;
  ::shutdown(listenFd_, SHUT_RDWR);  // wakes the blocked accept
  acceptor_.join();
  {
    std::lock_guard lock(mutex_);
    // Handlers blocked on reads wake with end of file. The mutex keeps acceptLoop from adding a
    // connection during this pass.
    for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
  }
  for (auto& t : threads_) t.join();
  // The sockets are closed only after every handler has returned, so no handler can use a
  // descriptor number that has been reused.
  for (int fd : fds_) ::close(fd);
  ::close(listenFd_);
}

void LoopbackListener::acceptLoop() {
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (stopping_.load()) return;
      // Other accept errors are retried while the listener is not stopping.
      continue;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard lock(mutex_);
    // The flag is checked again under the mutex, so a connection accepted during the destructor is
    // closed and not served.
    if (stopping_.load()) {
      ::close(fd);
      return;
    }
    const int connection = accepted_.fetch_add(1);
    fds_.push_back(fd);
    // Without a serve function, the connection stays open until the destructor.
    if (!serve_) continue;
    threads_.emplace_back([this, fd, connection] {
      // After serve_ returns, the socket is shut down so the peer sees the end. The close waits
      // for the destructor.
      serve_(fd, connection);
      ::shutdown(fd, SHUT_RDWR);
    });
  }
}

}  // namespace marlo::testsupport
