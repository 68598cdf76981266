/*
 * Implements the connection on non-blocking sockets. Connect resolves the host and tries each
 * address, then SecureConnected either keeps the bare socket or completes a TLS handshake into
 * tls_. WriteAll and ReadExact send and receive through the socket or the TLS session, and every
 * wait goes through Wait, which polls against a deadline and runs the hook between slices.
 * ReadExact serves bytes from inbox_ before reading more, so one read can satisfy several calls.
 */
#include "brevik/tcp_client.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace marlo {
namespace {

// With a hook set, no single poll lasts longer than this, so the hook runs about every 10 ms.
constexpr int kHookSliceMs = 10;
// Marks an unbounded wait; DeadlineAfter returns it for a time-out of 0 or less.
constexpr int64_t kNoDeadline = -1;
// Each plain read asks for at least this many bytes, so a request for a 28-byte header can take
// the payload with it.
constexpr size_t kInboxBytes = 16 * 1024;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t DeadlineAfter(int ms) { return ms > 0 ? NowMs() + ms : kNoDeadline; }

std::string ErrnoText(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

bool WouldBlock(int err) { return err == EAGAIN || err == EWOULDBLOCK; }

}  // namespace

TcpClient::TcpClient(std::string host, int port, int readTimeoutMs)
    : host_(std::move(host)), port_(port), readTimeoutMs_(readTimeoutMs) {}

TcpClient::~TcpClient() { Disconnect(); }

bool TcpClient::Fail(std::string why) {
  lastError_ = std::move(why);
  return false;
}

TcpClient::WaitResult TcpClient::Wait(int fd, short events, int64_t deadlineMs) {
  for (;;) {
    int sliceMs = -1;
    if (deadlineMs != kNoDeadline) {
      const int64_t left = deadlineMs - NowMs();
      if (left <= 0) return WaitResult::TimedOut;
      // The cap keeps the remaining time inside an int for poll; a longer wait just loops again.
      sliceMs = static_cast<int>(std::min<int64_t>(left, 1 << 30));
    }
    // With a hook and no deadline the slice is 10 ms; with a deadline 3 ms away it stays 3.
    if (waitHook_) sliceMs = sliceMs < 0 ? kHookSliceMs : std::min(sliceMs, kHookSliceMs);
    pollfd p{fd, events, 0};
    const int r = poll(&p, 1, sliceMs);
    // Errors and hang-ups count as ready: the following call reports them.
    if (r > 0) return WaitResult::Ready;
    // EINTR and a slice that ran out both go round again, recomputing what is left of the
    // deadline.
    if (r < 0 && errno != EINTR) {
      lastError_ = ErrnoText("poll", errno);
      return WaitResult::Failed;
    }
    if (waitHook_) waitHook_();
  }
}

bool TcpClient::Connect(int timeoutMs) {
  // Clearing the inbox and the unread-reply count keeps nothing of the old connection's byte
  // stream.
  Disconnect();
  inbox_.clear();
  inboxPos_ = 0;
  unreadReplies_.store(0);
  tlsFailure_ = TlsFailure::None;
  if (host_.empty()) return Fail("connect: no host set");
  if (port_ <= 0 || port_ > 65535) return Fail("connect: port " + std::to_string(port_) + " is out of range");

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const int gai = getaddrinfo(host_.c_str(), std::to_string(port_).c_str(), &hints, &found);
  if (gai != 0) return Fail("cannot resolve " + host_ + ": " + gai_strerror(gai));
  const std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, freeaddrinfo);

  // One deadline spans all addresses and the TLS handshake together.
  const int64_t deadline = DeadlineAfter(timeoutMs);
  const std::string target = host_ + ":" + std::to_string(port_);
  lastError_ = "connect " + target + ": no address";
  for (const addrinfo* a = addresses.get(); a != nullptr; a = a->ai_next) {
    // Non-blocking from the start, so connect returns EINPROGRESS and the wait below bounds it;
    // CLOEXEC keeps the socket out of child processes.
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      lastError_ = ErrnoText("socket", errno);
      continue;
    }
    int err = connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
    if (err == EINPROGRESS) {
      switch (Wait(fd, POLLOUT, deadline)) {
        case WaitResult::Ready: {
          socklen_t len = sizeof err;
          // A writable socket only means the attempt finished; SO_ERROR tells whether it
          // succeeded.
          if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
          break;
        }
        case WaitResult::TimedOut:
          err = ETIMEDOUT;
          break;
        case WaitResult::Failed:
          err = EIO;
          break;
      }
    }
    if (err == 0) {
      // Requests and replies are single small writes; do not hold them back.
      const int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      lastError_.clear();
      return SecureConnected(fd, deadline);
    }
    close(fd);
    lastError_ = ErrnoText(("connect " + target).c_str(), err);
    // With a shared deadline, a time-out leaves nothing for the next address; without one,
    // ETIMEDOUT came from the system and the next address is still tried.
    if (err == ETIMEDOUT && deadline != kNoDeadline) break;
  }
  return false;
}

bool TcpClient::SecureConnected(int fd, int64_t deadline) {
  const std::string target = host_ + ":" + std::to_string(port_);
  // Plaintext keeps the bare socket and leaves tls_ empty, which sends later reads and writes down
  // the plain paths.
  if (CurrentTlsSettings().plaintext) {
    fd_ = fd;
    return true;
  }
  std::string why;
  const std::shared_ptr<SSL_CTX> ctx = ClientContext(&why);
  std::unique_ptr<TlsStream> tls = ctx ? TlsStream::ForClient(ctx.get(), fd, host_, &why) : nullptr;
  TlsStream::Step step = tls ? tls->Handshake() : TlsStream::Step::Failed;
  // Non-blocking handshake: each WantRead or WantWrite waits for that direction against the
  // connect deadline, then steps again.
  while (step == TlsStream::Step::WantRead || step == TlsStream::Step::WantWrite) {
    if (!TlsWait(fd, step, deadline, "TLS handshake")) {
      why = lastError_;
      step = TlsStream::Step::Failed;
      break;
    }
    step = tls->Handshake();
  }
  if (step != TlsStream::Step::Done) {
    close(fd);
    // The kind is CaFile when no context could be built, the session's own kind when it reports
    // one, and Handshake otherwise.
    tlsFailure_ = !ctx ? TlsFailure::CaFile : tls ? tls->Failure() : TlsFailure::Handshake;
    if (tls && tls->Failure() != TlsFailure::None) why = tls->Reason();
    if (tlsFailure_ == TlsFailure::None) tlsFailure_ = TlsFailure::Handshake;
    lastError_ = "TLS with " + target + " failed: " + why;
    // Identical failures, as when a client keeps retrying the same server, reach stderr once.
    LogTlsFailureOnce(lastError_);
    return false;
  }
  // fd_ is set last, so Connected and the reads see the connection only after the handshake is
  // done.
  tls_ = std::move(tls);
  fd_ = fd;
  return true;
}

bool TcpClient::TlsWait(int fd, TlsStream::Step step, int64_t deadline, const char* what) {
  switch (Wait(fd, step == TlsStream::Step::WantWrite ? POLLOUT : POLLIN, deadline)) {
    case WaitResult::Ready:
      return true;
    case WaitResult::TimedOut:
      return Fail(std::string(what) + " timed out");
    case WaitResult::Failed:
      return false;
  }
  return false;
}

void TcpClient::Disconnect() {
  // The exchange makes a second Disconnect, such as the destructor after an explicit call, find -1
  // and close nothing.
  const int fd = fd_.exchange(-1);
  tls_.reset();
  if (fd >= 0) close(fd);
}

bool TcpClient::Connected() const {
  const int fd = fd_.load();
  if (fd < 0) return false;
  // Buffered bytes are reply data not yet taken, so the connection counts as live without asking
  // the socket.
  if (inboxPos_ < inbox_.size()) return true;
  // With TLS too: a read takes whole records into the inbox, and the server
  // sends nothing unasked after the handshake, so bytes on the socket are a
  // reply and an end of stream is a closed peer.
  // A peer that closed an idle connection shows as a readable end of stream.
  char probe;
  const ssize_t r = recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
  if (r > 0) return true;
  if (r == 0) return false;
  // No data yet (EAGAIN) means an idle open connection; any other error counts as closed.
  return WouldBlock(errno) || errno == EINTR;
}

bool TcpClient::WriteAll(std::span<const uint8_t> bytes) {
  const int fd = fd_.load();
  if (fd < 0) return Fail("write: not connected");
  // A peer that stopped reading must not hold us forever: the read time-out bounds writes too.
  const int64_t deadline = DeadlineAfter(readTimeoutMs_);
  if (tls_) return WriteAllTls(bytes, deadline);
  while (!bytes.empty()) {
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      bytes = bytes.subspan(static_cast<size_t>(n));
      continue;
    }
    // A zero return is mapped to EIO, so it ends the write instead of looping.
    const int err = n < 0 ? errno : EIO;
    if (err == EINTR) continue;
    if (!WouldBlock(err)) return Fail(ErrnoText("write", err));
    switch (Wait(fd, POLLOUT, deadline)) {
      case WaitResult::Ready:
        break;
      case WaitResult::TimedOut:
        return Fail("write timed out after " + std::to_string(readTimeoutMs_) + " ms");
      case WaitResult::Failed:
        return false;
    }
  }
  return true;
}

bool TcpClient::WriteAllTls(std::span<const uint8_t> bytes, int64_t deadline) {
  while (!bytes.empty()) {
    size_t put = 0;
    const TlsStream::Step step = tls_->Write(bytes.data(), bytes.size(), &put);
    if (step == TlsStream::Step::Done) {
      bytes = bytes.subspan(put);
    } else if (step == TlsStream::Step::Closed || step == TlsStream::Step::Failed) {
      return Fail("write: " + (step == TlsStream::Step::Closed ? std::string("session closed by the peer")
                                                                : tls_->Reason()));
    } else if (!TlsWait(fd_.load(), step, deadline, "write")) {
      return false;
    }
  }
  return true;
}

// Decrypts what the session has into the inbox, waiting on the socket as the
// session asks.
bool TcpClient::FillInboxTls(size_t wanted, int64_t deadline) {
  inbox_.resize(std::max<size_t>(wanted, kInboxBytes));
  inboxPos_ = 0;
  // As for plain reads, wait first rather than spend a read on nothing.
  TlsStream::Step step = tls_->HasPending() ? TlsStream::Step::Done : TlsStream::Step::WantRead;
  for (;;) {
    if (step != TlsStream::Step::Done && !TlsWait(fd_.load(), step, deadline, "read")) {
      inbox_.clear();
      // TlsWait leaves a bare "read timed out"; adding the time-out makes the text match the plain
      // path's.
      if (lastError_ == "read timed out") {
        lastError_ = "read timed out after " + std::to_string(readTimeoutMs_) + " ms";
      }
      return false;
    }
    size_t got = 0;
    // On Done the inbox shrinks to the bytes decrypted; ReadExact copies from it and calls again
    // when it runs dry.
    step = tls_->Read(inbox_.data(), inbox_.size(), &got);
    if (step == TlsStream::Step::Done) {
      inbox_.resize(got);
      return true;
    }
    if (step == TlsStream::Step::Closed || step == TlsStream::Step::Failed) {
      inbox_.clear();
      if (step == TlsStream::Step::Failed) return Fail("read: " + tls_->Reason());
      return Fail("read: connection closed by the peer with " + std::to_string(wanted) + " bytes missing");
    }
  }
}

bool TcpClient::ReadExact(uint8_t* out, size_t size) {
  const int fd = fd_.load();
  if (fd < 0) return Fail("read: not connected");
  // The deadline covers the whole call, so a reply trickling in over many reads still ends after
  // readTimeoutMs_.
  const int64_t deadline = DeadlineAfter(readTimeoutMs_);
  while (size > 0) {
    // Bytes left from an earlier read go first; a 28-byte header read may have brought the payload
    // along.
    if (inboxPos_ < inbox_.size()) {
      const size_t n = std::min(size, inbox_.size() - inboxPos_);
      std::memcpy(out, inbox_.data() + inboxPos_, n);
      inboxPos_ += n;
      out += n;
      size -= n;
      continue;
    }
    if (tls_) {
      if (!FillInboxTls(size, deadline)) return false;
      continue;
    }
    // The reply to a request we just sent is rarely there yet: wait first
    // rather than spend a recv on EAGAIN.
    switch (Wait(fd, POLLIN, deadline)) {
      case WaitResult::Ready:
        break;
      case WaitResult::TimedOut:
        return Fail("read timed out after " + std::to_string(readTimeoutMs_) + " ms");
      case WaitResult::Failed:
        return false;
    }
    // Asking for 28 bytes reads up to 16384; asking for a 20000-byte payload reads up to 20000.
    inbox_.resize(std::max<size_t>(size, kInboxBytes));
    inboxPos_ = 0;
    const ssize_t n = recv(fd, inbox_.data(), inbox_.size(), MSG_DONTWAIT);
    if (n > 0) {
      inbox_.resize(static_cast<size_t>(n));
      continue;
    }
    inbox_.clear();
    if (n == 0) return Fail("read: connection closed by the peer with " + std::to_string(size) + " bytes missing");
    const int err = errno;
    // EINTR, or EAGAIN after poll reported ready, loops back to Wait with the same deadline.
    if (err != EINTR && !WouldBlock(err)) return Fail(ErrnoText("read", err));
  }
  return true;
}

}  // namespace marlo
