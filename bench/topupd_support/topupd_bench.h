// What the topupd benchmarks share: the run's scratch folder with the servers'
// log, the options of an in-process demo server, a bare Brevik client, the
// demo agent's login, and a console report that keeps every figure for the
// summary lines printed after it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "brevik/client_id.h"
#include "brevik/tls_stream.h"
#include "common/records.h"
#include "server/server.h"

namespace marlo::bench {

// A fresh folder under /tmp for the run, removed with the object. The servers
// log every request, as they do in service: stderr goes to topupd.log in it.
class RunFolder {
 public:
  explicit RunFolder(const std::string& prefix);
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // False when the folder or its log could not be made.
  bool ok() const { return ok_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  bool ok_ = false;
};

// An in-process demo server on loopback ports the system picks, its database
// at dbPath, the simulated carrier too slow to enter the measurement.
topupd::Options DemoServerOptions(const std::string& dbPath);
// The started server, or null after printing why it did not start.
std::unique_ptr<topupd::Server> StartServer(const topupd::Options& options);

// The demo agent 8001 with its password.
LoginRequest DemoLogin();

// One connection of a bare client under a random client id of its own: a
// request frame out, the reply frame in; in clear, or over TLS when ctx is
// given (the server's certificate checked against 127.0.0.1).
class FrameClient {
 public:
  explicit FrameClient(int port, SSL_CTX* ctx = nullptr);
  ~FrameClient();
  FrameClient(const FrameClient&) = delete;
  FrameClient& operator=(const FrameClient&) = delete;

  // Connected, and with TLS the handshake made.
  bool ok() const { return fd_ >= 0; }
  // The reply's payload; empty when the exchange failed.
  std::string Exchange(int32_t code, std::string_view body);
  // The socket, left open and silent, with the client's TLS session freed
  // (nothing is sent: to the server the connection stays as it was). The
  // caller closes it.
  int Detach();

 private:
  bool Send(const std::vector<uint8_t>& bytes);
  bool Receive(std::vector<uint8_t>& into);
  bool WaitFor(TlsStream::Step step);

  int fd_ = -1;
  std::unique_ptr<TlsStream> tls_;
  ClientId id_{};
  std::vector<uint8_t> in_;
};

// The usual console table; every counter of every run is kept, by benchmark
// name, for the lines a benchmark prints in Finalize.
class FigureReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

 protected:
  // The counter's value in the named run; 0 when there was no such run.
  double figure(const std::string& benchmark, const std::string& counter) const;

 private:
  std::map<std::string, std::map<std::string, double>> figures_;
};

}  // namespace marlo::bench
