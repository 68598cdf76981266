/*
 * Serves each accepted loopback connection until the peer closes or a read or write fails,
 * answering every complete request frame with the same fixed reply frame. The listener's callback
 * picks the path for each connection: over TLS when a server context was given, in clear
 * otherwise. Request bytes are read only to find where each frame ends and are then dropped.
 */
#include "echo_server.h"

#include <openssl/ssl.h>

#include <cstring>

#include "brevik/frame.h"
#include "loopback_socket.h"

namespace marlo::bench {
namespace {

// Loops because one SSL_read_ex may return fewer bytes than asked; any failed read or close
// returns false.
bool SslReadAll(SSL* ssl, uint8_t* out, size_t n) {
  while (n > 0) {
    size_t got = 0;
    if (SSL_read_ex(ssl, out, n, &got) != 1) return false;
    out += got;
    n -= got;
  }
  return true;
}

}  // namespace

EchoServer::EchoServer(std::vector<uint8_t> replyFrame, SSL_CTX* tls)
    : reply_(std::move(replyFrame)), tls_(tls), listener_([this](int fd, int) {
        if (tls_ != nullptr) {
          serveTls(fd);
        } else {
          serve(fd);
        }
      }) {}

void EchoServer::serve(int fd) {
  std::vector<uint8_t> request;
  while (testsupport::ReadFrameBytes(fd, request)) {
    if (!testsupport::WriteAll(fd, reply_.data(), reply_.size())) return;
  }
}

void EchoServer::serveTls(int fd) {
  SSL* ssl = SSL_new(tls_);
  SSL_set_fd(ssl, fd);
  std::vector<uint8_t> payload;
  if (SSL_accept(ssl) == 1) {
    for (;;) {
      uint8_t header[kFrameHeaderSize];
      if (!SslReadAll(ssl, header, sizeof header)) break;
      const FrameParse p = ParseFrame(header);
      if (p.status == FrameStatus::Error) break;
      // Only the header has been read, so the payload to consume is frameSize less the header
      // size.
      payload.resize(p.frameSize - kFrameHeaderSize);
      if (!SslReadAll(ssl, payload.data(), payload.size())) break;
      size_t put = 0;
      if (SSL_write_ex(ssl, reply_.data(), reply_.size(), &put) != 1) break;
    }
  }
  SSL_free(ssl);
}

}  // namespace marlo::bench
