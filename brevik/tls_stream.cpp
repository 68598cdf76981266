/*
 * Wraps one OpenSSL session around a caller-owned non-blocking socket. Over builds the SSL object
 * with a BIO that calls send() and recv() on the descriptor itself. ForClient and ForServer then
 * pick the side, and the client also sets the name or address the certificate must match.
 * Handshake, Read and Write each make one OpenSSL call and pass any non-success to Result, which
 * maps it to a Step and, on failure, fills failure_ and reason_.
 */
#include "brevik/tls_stream.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace marlo {
namespace {

// The socket BIO of OpenSSL writes with write(), which raises SIGPIPE on a
// closed peer; this one sends with MSG_NOSIGNAL and is otherwise the same.
int SocketOf(BIO* b) { return static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(b))); }

// Returns -1 with the retry flag set when the socket would block or the call was interrupted,
// which OpenSSL reports as SSL_ERROR_WANT_WRITE. MSG_DONTWAIT keeps the call from blocking even on
// a blocking descriptor.
int BioWrite(BIO* b, const char* data, int size) {
  BIO_clear_retry_flags(b);
  const ssize_t n = send(SocketOf(b), data, static_cast<size_t>(size), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_write(b);
  return static_cast<int>(n);
}

int BioRead(BIO* b, char* out, int size) {
  BIO_clear_retry_flags(b);
  const ssize_t n = recv(SocketOf(b), out, static_cast<size_t>(size), MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) BIO_set_retry_read(b);
  return static_cast<int>(n);
}

// Only flush reports success: writes already went out through send(), so there is nothing left to
// flush.
long BioCtrl(BIO*, int cmd, long, void*) { return cmd == BIO_CTRL_FLUSH ? 1 : 0; }

int BioCreate(BIO* b) {
  BIO_set_init(b, 1);
  return 1;
}

BIO_METHOD* NoSignalSocketMethod() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "brevik socket");
    BIO_meth_set_write(m, BioWrite);
    BIO_meth_set_read(m, BioRead);
    BIO_meth_set_ctrl(m, BioCtrl);
    BIO_meth_set_create(m, BioCreate);
    return m;
  }();
  return method;
}

// Maps a verify result to the caller's category. For example, X509_V_ERR_CERT_HAS_EXPIRED gives
// Expired, a name or address mismatch gives WrongHost, and every other code gives Untrusted.
TlsFailure Classify(long verify) {
  switch (verify) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return TlsFailure::Expired;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
      return TlsFailure::WrongHost;
    default:
      return TlsFailure::Untrusted;
  }
}

}  // namespace

std::unique_ptr<TlsStream> TlsStream::Over(SSL_CTX* ctx, int fd) {
  SSL* ssl = SSL_new(ctx);
  BIO* bio = ssl != nullptr ? BIO_new(NoSignalSocketMethod()) : nullptr;
  if (bio == nullptr) {
    if (ssl != nullptr) SSL_free(ssl);
    return nullptr;
  }
  // The BIO keeps only the descriptor number, so freeing the session never closes the socket.
  BIO_set_data(bio, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
  // The one BIO serves both directions and now belongs to the SSL object, which the destructor
  // frees.
  SSL_set_bio(ssl, bio, bio);
  return std::unique_ptr<TlsStream>(new TlsStream(ssl));
}

std::unique_ptr<TlsStream> TlsStream::ForServer(SSL_CTX* ctx, int fd) {
  auto stream = Over(ctx, fd);
  if (stream) SSL_set_accept_state(stream->ssl_);
  return stream;
}

std::unique_ptr<TlsStream> TlsStream::ForClient(SSL_CTX* ctx, int fd, const std::string& host,
                                                std::string* why) {
  auto stream = Over(ctx, fd);
  if (!stream) {
    *why = "cannot create a TLS session";
    return nullptr;
  }
  SSL* ssl = stream->ssl_;
  unsigned char address[16];
  const bool literal = inet_pton(AF_INET, host.c_str(), address) == 1 ||
                       inet_pton(AF_INET6, host.c_str(), address) == 1;
  X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
  // A literal address is matched against the certificate's IP entries. A name is both the expected
  // host name and the SNI value sent to the server.
  const bool named = literal ? X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1
                             : SSL_set1_host(ssl, host.c_str()) == 1 &&
                                   SSL_ctrl(ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, const_cast<char*>(host.c_str())) == 1;
  if (!named) {
    *why = "cannot verify against the host " + host;
    return nullptr;
  }
  SSL_set_connect_state(ssl);
  return stream;
}

TlsStream::~TlsStream() { SSL_free(ssl_); }

TlsStream::Step TlsStream::Result(int rc, bool handshake) {
  const int sysErrno = errno;
  const int err = SSL_get_error(ssl_, rc);
  switch (err) {
    case SSL_ERROR_WANT_READ:
      return Step::WantRead;
    case SSL_ERROR_WANT_WRITE:
      return Step::WantWrite;
    case SSL_ERROR_ZERO_RETURN:
      if (!handshake) return Step::Closed;
      break;
    default:
      break;
  }
  const long verify = SSL_get_verify_result(ssl_);
  // During the handshake a refused certificate takes precedence over the error queue, so the
  // reason names the certificate problem.
  if (handshake && verify != X509_V_OK) {
    failure_ = Classify(verify);
    reason_ = std::string("certificate refused: ") + X509_verify_cert_error_string(verify);
  } else {
    failure_ = TlsFailure::Handshake;
    const unsigned long e = ERR_peek_error();
    if (e != 0) {
      char text[256];
      ERR_error_string_n(e, text, sizeof text);
      reason_ = text;
    } else if (err == SSL_ERROR_SYSCALL && sysErrno != 0) {
      reason_ = std::strerror(sysErrno);
    } else {
      reason_ = "connection closed by the peer";
    }
    // Outside the handshake, a system-call error with an empty error queue and errno 0 is taken as
    // the peer dropping the connection, so it is reported as Closed rather than Failed.
    if (!handshake && e == 0 && err == SSL_ERROR_SYSCALL && sysErrno == 0) {
      ERR_clear_error();
      return Step::Closed;
    }
  }
  ERR_clear_error();
  return Step::Failed;
}

TlsStream::Step TlsStream::Handshake() {
  // Stale entries in the thread's error queue would make SSL_get_error and Result misread this
  // call.
  ERR_clear_error();
  const int rc = SSL_do_handshake(ssl_);
  return rc == 1 ? Step::Done : Result(rc, true);
}

TlsStream::Step TlsStream::Read(uint8_t* out, size_t size, size_t* got) {
  ERR_clear_error();
  const int rc = SSL_read_ex(ssl_, out, size, got);
  return rc == 1 ? Step::Done : Result(rc, false);
}

TlsStream::Step TlsStream::Write(const uint8_t* data, size_t size, size_t* put) {
  ERR_clear_error();
  const int rc = SSL_write_ex(ssl_, data, size, put);
  return rc == 1 ? Step::Done : Result(rc, false);
}

// These bytes are already decrypted, so the socket will not signal them; the caller should read
// again before waiting on it.
bool TlsStream::HasPending() const { return SSL_pending(ssl_) > 0; }

}  // namespace marlo
