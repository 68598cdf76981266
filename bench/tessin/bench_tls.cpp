// What TLS costs a sale: the library's AddMoney round trip over TLS beside a
// bare TLS socket loop exchanging the same bytes (the library's own cost on
// top of TLS), and beside the same call in clear (the cost of TLS itself);
// then the time to open a new connection, handshake included.
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brevik/frame.h"
#include "brevik/tcp_client.h"
#include "brevik/tls_settings.h"
#include "echo_server.h"
#include "loopback_socket.h"
#include "sale_loops.h"
#include "server/tls/certificate_maker.h"

namespace {

using Clock = std::chrono::steady_clock;
using marlo::bench::LibraryLoop;
using marlo::bench::TimedBatch;

// A CA, a server certificate for 127.0.0.1 and the server's context, in a
// folder removed at the end.
struct Certificates {
  std::string folder;
  std::string caFile;
  std::shared_ptr<SSL_CTX> server;

  Certificates() {
    char pattern[] = "/tmp/bench-tls-XXXXXX";
    folder = mkdtemp(pattern);
    const marlo::topupd::Pem ca = marlo::topupd::MakeCertificate({"bench CA", {}, true}, nullptr);
    const marlo::topupd::Pem leaf = marlo::topupd::MakeCertificate({"bench server", {"127.0.0.1"}, false}, &ca);
    caFile = folder + "/ca.pem";
    marlo::topupd::WritePemFile(caFile, ca.certificate, false);
    marlo::topupd::WritePemFile(folder + "/server.pem", leaf.certificate, false);
    marlo::topupd::WritePemFile(folder + "/server.key", leaf.key, true);
    server.reset(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    SSL_CTX_set_min_proto_version(server.get(), TLS1_3_VERSION);
    SSL_CTX_set_num_tickets(server.get(), 0);
    SSL_CTX_use_certificate_chain_file(server.get(), (folder + "/server.pem").c_str());
    SSL_CTX_use_PrivateKey_file(server.get(), (folder + "/server.key").c_str(), SSL_FILETYPE_PEM);
  }
  ~Certificates() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

// The same bytes over a blocking TLS socket: one write, one read of the reply.
class BareTlsLoop {
 public:
  BareTlsLoop(int port, const std::string& caFile) {
    ctx_.reset(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    SSL_CTX_set_min_proto_version(ctx_.get(), TLS1_3_VERSION);
    SSL_CTX_load_verify_locations(ctx_.get(), caFile.c_str(), nullptr);
    SSL_CTX_set_verify(ctx_.get(), SSL_VERIFY_PEER, nullptr);
    fd_ = marlo::testsupport::ConnectToLoopback(port);
    ssl_ = SSL_new(ctx_.get());
    SSL_set_fd(ssl_, fd_);
    ok_ = fd_ >= 0 && SSL_connect(ssl_) == 1;
    frame_ = marlo::bench::SaleFrame();
    reply_.resize(marlo::bench::ReplyFrame().size());
  }
  ~BareTlsLoop() {
    SSL_free(ssl_);
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return ok_; }
  bool operator()() {
    size_t n = 0;
    if (SSL_write_ex(ssl_, frame_.data(), frame_.size(), &n) != 1) return false;
    for (size_t got = 0; got < reply_.size(); got += n) {
      if (SSL_read_ex(ssl_, reply_.data() + got, reply_.size() - got, &n) != 1) return false;
    }
    return reply_[marlo::kFrameHeaderSize + marlo::bench::kReplyRecordIdOffset] == 7;
  }

 private:
  std::shared_ptr<SSL_CTX> ctx_;
  int fd_ = -1;
  SSL* ssl_ = nullptr;
  bool ok_ = false;
  std::vector<uint8_t> frame_;
  std::vector<uint8_t> reply_;
};

// The library over TLS, the bare TLS loop and the library in clear, in
// alternating batches so that the load of a shared machine falls on all alike.
bool CompareRoundTrips(const Certificates& certs) {
  marlo::bench::EchoServer tlsServer(marlo::bench::ReplyFrame(), certs.server.get());
  marlo::bench::EchoServer plainServer(marlo::bench::ReplyFrame());
  BareTlsLoop bare(tlsServer.port(), certs.caFile);
  if (!bare.ok()) return false;
  constexpr int kRounds = 10;
  constexpr int kBatch = 3000;
  double tlsSeconds = 0, bareSeconds = 0, plainSeconds = 0;
  for (int round = 0; round < kRounds; ++round) {
    double t = 0, p = 0;
    SetTransportSecurity(certs.caFile.c_str(), false);
    {
      LibraryLoop library(tlsServer.port());
      t = library.ok() ? TimedBatch(library, kBatch) : -1;
    }
    const double b = TimedBatch(bare, kBatch);
    SetTransportSecurity(nullptr, true);
    {
      LibraryLoop library(plainServer.port());
      p = library.ok() ? TimedBatch(library, kBatch) : -1;
    }
    if (t < 0 || b < 0 || p < 0) return false;
    tlsSeconds += t;
    bareSeconds += b;
    plainSeconds += p;
  }
  const double trips = double{kRounds} * kBatch;
  std::printf("AddMoney round trips, interleaved, %.0f each:\n", trips);
  std::printf("  library over TLS:            %8.0f round trips/s\n", trips / tlsSeconds);
  std::printf("  bare TLS socket, same bytes: %8.0f round trips/s\n", trips / bareSeconds);
  std::printf("  library in clear:            %8.0f round trips/s\n", trips / plainSeconds);
  std::printf("  library over TLS / bare TLS: %.3f (goal: at most 1.25)\n", tlsSeconds / bareSeconds);
  std::printf("  cost of TLS per round trip:  %.1f us (%.2fx the call in clear)\n",
              (tlsSeconds - plainSeconds) / trips * 1e6, tlsSeconds / plainSeconds);
  return true;
}

// A new connection as the library opens one (a separate connection, a
// reconnect) and its first round trip: TCP connect, the TLS handshake with
// verification, one AddMoney exchange. The same in clear tells the handshake's part.
bool HandshakeTimes(const Certificates& certs) {
  marlo::bench::EchoServer tlsServer(marlo::bench::ReplyFrame(), certs.server.get());
  marlo::bench::EchoServer plainServer(marlo::bench::ReplyFrame());
  constexpr int kConnections = 300;
  const std::vector<uint8_t> sale = marlo::bench::SaleFrame();
  std::vector<uint8_t> reply(marlo::bench::ReplyFrame().size());
  const auto connectAll = [&](int port, bool plaintext, const std::string& ca) {
    marlo::SetTlsSettings({ca, plaintext});
    marlo::TcpClient client("127.0.0.1", port, 5000);
    const auto start = Clock::now();
    for (int i = 0; i < kConnections; ++i) {
      if (!client.Connect(5000) || !client.WriteAll(sale) || !client.ReadExact(reply.data(), reply.size())) {
        return -1.0;
      }
      client.Disconnect();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / kConnections;
  };
  const double tls = connectAll(tlsServer.port(), false, certs.caFile);
  const double plain = connectAll(plainServer.port(), true, "");
  if (tls < 0 || plain < 0) return false;
  std::printf("new connection and its first round trip, mean of %d:\n", kConnections);
  std::printf("  over TLS 1.3 (handshake and verification included): %.0f us\n", tls * 1e6);
  std::printf("  in clear:                                            %.0f us\n", plain * 1e6);
  std::printf("  handshake:                                           %.0f us\n", (tls - plain) * 1e6);
  return true;
}

}  // namespace

int main() {
  std::signal(SIGPIPE, SIG_IGN);
  const Certificates certs;
  if (!CompareRoundTrips(certs)) std::printf("round trip comparison failed\n");
  if (!HandshakeTimes(certs)) std::printf("handshake timing failed\n");
  return 0;
}
