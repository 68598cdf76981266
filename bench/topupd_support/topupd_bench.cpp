/*
 * Shared helpers for the topupd benchmarks. RunFolder makes the run's folder and sends stderr into
 * its log. DemoServerOptions and StartServer set up and start the in-process server. FrameClient
 * connects once and can run a TLS handshake by polling the socket whenever the stream asks to read
 * or write. Its Exchange then frames a code and body, sends them, and keeps appending received
 * bytes until ParseFrame reports a complete reply. FigureReporter prints the usual table and
 * stores every counter, so that figure() can look a value up after the runs.
 */
#include "topupd_bench.h"

#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "brevik/frame.h"
#include "common/password_digest.h"
#include "loopback_socket.h"

namespace marlo::bench {

RunFolder::RunFolder(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  // On failure path_ stays empty and ok_ false, so the destructor removes nothing.
  if (mkdtemp(pattern.data()) == nullptr) return;
  path_ = pattern;
  // From here on everything written to stderr, the servers' request logs included, is appended to
  // topupd.log; ok_ tells only whether that redirection worked.
  ok_ = std::freopen(file("topupd.log").c_str(), "a", stderr) != nullptr;
}

RunFolder::~RunFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

topupd::Options DemoServerOptions(const std::string& dbPath) {
  topupd::Options options;
  options.dbPath = dbPath;
  options.bindAddress = "127.0.0.1";
  // Port 0 on all three lets the system pick free ports.
  options.mainPort = options.messagePort = options.updatePort = 0;
  options.demo = true;
  // 3600000 ms is one hour, which keeps the simulated carrier out of the measured calls.
  options.carrierDelayMs = 3600000;
  // The benchmarks' frame clients speak bare frames; a TLS benchmark turns this off.
  options.insecurePlaintext = true;
  return options;
}

std::unique_ptr<topupd::Server> StartServer(const topupd::Options& options) {
  std::string error;
  auto server = topupd::Server::Start(options, &error);
  if (!server) std::fprintf(stderr, "bench: %s\n", error.c_str());
  return server;
}

LoginRequest DemoLogin() {
  LoginRequest login{};
  login.one = 1;
  SetRaw(login.userNo, "8001");
  SetFixed(login.passwordDigest, PasswordDigest("8001", "123456", DigestKey::Login));
  return login;
}

FrameClient::FrameClient(int port, SSL_CTX* ctx) : fd_(testsupport::ConnectToLoopback(port)) {
  // Each client takes 16 bytes from rand() as an id of its own, not the process's id.
  for (auto& b : id_) b = static_cast<uint8_t>(rand());
  if (fd_ < 0 || ctx == nullptr) return;
  std::string why;
  tls_ = TlsStream::ForClient(ctx, fd_, "127.0.0.1", &why);
  TlsStream::Step step = tls_ ? tls_->Handshake() : TlsStream::Step::Failed;
  while (step != TlsStream::Step::Done && WaitFor(step)) step = tls_->Handshake();
  if (step != TlsStream::Step::Done) {
    // The reason comes from the stream when one was made, else from ForClient's message.
    std::fprintf(stderr, "bench: TLS handshake: %s\n", tls_ ? tls_->Reason().c_str() : why.c_str());
    tls_.reset();
    ::close(fd_);
    fd_ = -1;
  }
}

FrameClient::~FrameClient() {
  tls_.reset();
  if (fd_ >= 0) ::close(fd_);
}

int FrameClient::Detach() {
  tls_.reset();
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool FrameClient::WaitFor(TlsStream::Step step) {
  // Only WantRead and WantWrite can be waited on; any other step makes the caller give up.
  if (step != TlsStream::Step::WantRead && step != TlsStream::Step::WantWrite) return false;
  pollfd p{fd_, static_cast<short>(step == TlsStream::Step::WantRead ? POLLIN : POLLOUT), 0};
  // Waits up to 10 s; a timeout or poll error returns false.
  return ::poll(&p, 1, 10000) == 1;
}

bool FrameClient::Send(const std::vector<uint8_t>& bytes) {
  // In clear, a single send must take the whole frame; a partial send counts as failure.
  if (!tls_) return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  size_t done = 0;
  while (done < bytes.size()) {
    size_t put = 0;
    const TlsStream::Step step = tls_->Write(bytes.data() + done, bytes.size() - done, &put);
    if (step == TlsStream::Step::Done) {
      done += put;
    } else if (!WaitFor(step)) {
      return false;
    }
  }
  return true;
}

bool FrameClient::Receive(std::vector<uint8_t>& into) {
  uint8_t chunk[65536];
  for (;;) {
    size_t got = 0;
    if (!tls_) {
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      // 0 (peer closed) or an error ends the exchange.
      if (n <= 0) return false;
      got = static_cast<size_t>(n);
    } else {
      const TlsStream::Step step = tls_->Read(chunk, sizeof chunk, &got);
      if (step != TlsStream::Step::Done) {
        if (!WaitFor(step)) return false;
        continue;
      }
    }
    // Appends what one read returned, however little; Exchange parses again and calls back while
    // the frame is incomplete.
    into.insert(into.end(), chunk, chunk + got);
    return true;
  }
}

std::string FrameClient::Exchange(int32_t code, std::string_view body) {
  if (fd_ < 0) return {};
  // The payload is the 4-byte code in host byte order and then the body, e.g. code 3 with a
  // 10-byte body gives 14 bytes.
  std::vector<uint8_t> payload(4 + body.size());
  std::memcpy(payload.data(), &code, 4);
  std::memcpy(payload.data() + 4, body.data(), body.size());
  if (!Send(BuildFrame(id_, payload))) return {};
  // Bytes left over from an earlier reply are dropped before this reply is read.
  in_.clear();
  for (;;) {
    const FrameParse p = ParseFrame(in_);
    if (p.status == FrameStatus::Complete) return std::string(p.payload.begin(), p.payload.end());
    if (p.status == FrameStatus::Error || !Receive(in_)) return {};
  }
}

void FigureReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& r : runs) {
    // A later run with the same name overwrites the earlier values.
    for (const auto& [name, counter] : r.counters) figures_[r.benchmark_name()][name] = counter.value;
  }
}

double FigureReporter::figure(const std::string& benchmark, const std::string& counter) const {
  const auto run = figures_.find(benchmark);
  // A missing benchmark and a missing counter both give 0.
  if (run == figures_.end()) return 0;
  const auto it = run->second.find(counter);
  return it == run->second.end() ? 0 : it->second;
}

}  // namespace marlo::bench
