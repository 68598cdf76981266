#include "silent_server.h"

#include <openssl/ssl.h>
#include <pthread.h>

#include <csignal>

#include "brevik/tls_settings.h"
#include "tls_certificates.h"

namespace marlo::test {
namespace {

// Completes the TLS handshake, as a live server would, then reads whatever
// comes and never answers, until the peer or the listener ends the connection.
void HandshakeThenSilence(int fd, int) {
  // OpenSSL writes with write(): a client gone mid-handshake must not raise
  // SIGPIPE in the test. Blocked for this serving thread only.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  SSL* ssl = SSL_new(TestServerContext());
  SSL_set_fd(ssl, fd);
  if (SSL_accept(ssl) == 1) {
    char sink[4096];
    while (SSL_read(ssl, sink, sizeof sink) > 0) {
    }
  }
  SSL_free(ssl);
}

testsupport::LoopbackListener::Serve SilentServe() {
  if (CurrentTlsSettings().plaintext) return nullptr;
  return HandshakeThenSilence;
}

}  // namespace

SilentServer::SilentServer() : port_(listener_.emplace(SilentServe()).port()) {}

SilentServer::~SilentServer() = default;

void SilentServer::close() { listener_.reset(); }

}  // namespace marlo::test
