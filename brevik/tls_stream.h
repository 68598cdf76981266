// One TLS session over a connected non-blocking socket (the socket stays the
// caller's). Each step either finishes or says what it waits for; the caller
// waits on the socket and calls the step again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "brevik/tls_settings.h"

typedef struct ssl_st SSL;

namespace marlo {

class TlsStream {
 public:
  enum class Step { Done, WantRead, WantWrite, Closed, Failed };

  // A client session that verifies the server's certificate against ctx's
  // trust and against host (a name or a literal address). nullptr and the
  // reason when it cannot be set up.
  static std::unique_ptr<TlsStream> ForClient(SSL_CTX* ctx, int fd, const std::string& host,
                                              std::string* why);
  // A server session with ctx's certificate; nullptr when it cannot be set up.
  static std::unique_ptr<TlsStream> ForServer(SSL_CTX* ctx, int fd);
  ~TlsStream();
  TlsStream(const TlsStream&) = delete;
  TlsStream& operator=(const TlsStream&) = delete;

  // On Failed, Failure() and Reason() say why.
  Step Handshake();
  // Done with *got > 0 bytes, or Closed when the peer ended the session.
  Step Read(uint8_t* out, size_t size, size_t* got);
  Step Write(const uint8_t* data, size_t size, size_t* put);
  // Decrypted bytes waiting inside the session (no socket wait needed for them).
  bool HasPending() const;

  TlsFailure Failure() const { return failure_; }
  const std::string& Reason() const { return reason_; }

 private:
  explicit TlsStream(SSL* ssl) : ssl_(ssl) {}
  // A session over fd with no side chosen yet; nullptr when OpenSSL fails.
  static std::unique_ptr<TlsStream> Over(SSL_CTX* ctx, int fd);
  Step Result(int rc, bool handshake);

  SSL* ssl_;
  TlsFailure failure_ = TlsFailure::None;
  std::string reason_;
};

}  // namespace marlo
