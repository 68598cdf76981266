// A client connection: host, port and read time-out, connected on demand,
// secured with TLS 1.3 unless the process's settings say plaintext
// (tls_settings.h).
// All waits are poll()-based with time-outs; with a wait hook set, they wait in
// slices of at most 10 ms and call the hook between slices, so that a window
// thread can keep its event loop running while it waits for the server.
//
// One thread uses a TcpClient at a time (the busy flag in Tag() sees to that);
// Tag() and Connected() may be asked from any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "brevik/tls_stream.h"

namespace marlo {

class TcpClient {
 public:
  explicit TcpClient(std::string host = {}, int port = 0, int readTimeoutMs = 0);
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  const std::string& Host() const { return host_; }
  void SetHost(std::string host) { host_ = std::move(host); }
  int Port() const { return port_; }
  void SetPort(int port) { port_ = port; }
  // Bound of each ReadExact and WriteAll call as a whole; 0 or less waits without limit.
  int ReadTimeout() const { return readTimeoutMs_; }
  void SetReadTimeout(int ms) { readTimeoutMs_ = ms; }

  // Resolves the host (IPv4 or IPv6) and connects, trying each address in turn
  // within timeoutMs overall (0 or less: until the system gives up), then makes
  // the TLS handshake within what is left of it. Drops any previous connection
  // first. A refused certificate or failed handshake ends the attempt: its
  // reason goes to LastError(), TlsFailureKind() and, once, to stderr.
  bool Connect(int timeoutMs);
  void Disconnect();
  // True while the socket is open and the peer has not closed it.
  bool Connected() const;

  // Sends every byte or fails (time-out, reset, closed peer); never raises SIGPIPE.
  bool WriteAll(std::span<const uint8_t> bytes);
  // Reads exactly size bytes; false on time-out, closed peer or error.
  bool ReadExact(uint8_t* out, size_t size);

  // The busy flag of the connection: 1 while an exchange runs on it.
  std::atomic<int>& Tag() { return tag_; }

  // Replies the server sends on this connection that nobody waited for (a
  // request sent without waiting for its answer). The next exchange reads them
  // away first, so that it does not take one of them for its own. A new
  // connection owes nothing.
  int UnreadReplies() const { return unreadReplies_.load(); }
  void AddUnreadReply() { ++unreadReplies_; }
  void ReadUnreadReply() { --unreadReplies_; }

  void SetWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }

  // Why the last operation on this connection failed (for diagnostics).
  const std::string& LastError() const { return lastError_; }
  void SetLastError(std::string why) { lastError_ = std::move(why); }
  // Why the last Connect failed its TLS part (None after a success or a
  // failure before TLS).
  TlsFailure TlsFailureKind() const { return tlsFailure_; }

 private:
  enum class WaitResult { Ready, TimedOut, Failed };
  WaitResult Wait(int fd, short events, int64_t deadlineMs);
  bool Fail(std::string why);
  bool SecureConnected(int fd, int64_t deadlineMs);
  bool TlsWait(int fd, TlsStream::Step step, int64_t deadlineMs, const char* what);
  bool WriteAllTls(std::span<const uint8_t> bytes, int64_t deadlineMs);
  bool FillInboxTls(size_t wanted, int64_t deadlineMs);

  std::string host_;
  int port_;
  int readTimeoutMs_;
  std::atomic<int> fd_{-1};
  std::atomic<int> tag_{0};
  std::atomic<int> unreadReplies_{0};
  std::function<void()> waitHook_;
  std::string lastError_;
  std::unique_ptr<TlsStream> tls_;
  TlsFailure tlsFailure_ = TlsFailure::None;
  // Bytes received ahead of what ReadExact was asked for. A reply usually
  // arrives whole, so one recv takes the header and the payload together.
  std::vector<uint8_t> inbox_;
  size_t inboxPos_ = 0;
};

}  // namespace marlo
