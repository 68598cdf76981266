// AddMoney round trips through libtessin.so against a loopback echo server,
// and the same bytes exchanged by a bare blocking socket loop in the same run:
// the difference is what the library itself costs per sale.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "brevik/frame.h"
#include "echo_server.h"
#include "loopback_socket.h"
#include "sale_loops.h"

namespace {

using marlo::bench::LibraryLoop;
using marlo::bench::ReplyFrame;

// The same bytes over a plain blocking socket: one send, one read of the reply.
class BareLoop {
 public:
  explicit BareLoop(int port) : fd_(marlo::testsupport::ConnectToLoopback(port)) {
    // The very bytes the library sends: command code 0 and the filled record.
    frame_ = marlo::bench::SaleFrame();
    reply_.resize(ReplyFrame().size());
  }
  ~BareLoop() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  bool operator()() {
    return ::send(fd_, frame_.data(), frame_.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame_.size()) &&
           marlo::testsupport::ReadAll(fd_, reply_.data(), reply_.size()) &&
           reply_[marlo::kFrameHeaderSize + marlo::bench::kReplyRecordIdOffset] == 7;
  }

 private:
  int fd_ = -1;
  std::vector<uint8_t> frame_;
  std::vector<uint8_t> reply_;
};

template <typename Loop>
void RoundTrips(benchmark::State& state) {
  marlo::bench::EchoServer server(ReplyFrame());
  Loop loop(server.port());
  if (!loop.ok()) {
    state.SkipWithError("no connection");
    return;
  }
  for (auto _ : state) {
    if (!loop()) {
      state.SkipWithError("round trip failed");
      return;
    }
  }
  state.counters["trips/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(RoundTrips<LibraryLoop>)->Name("AddMoney_library")->MinTime(1.0)->UseRealTime();
BENCHMARK(RoundTrips<BareLoop>)->Name("AddMoney_bare_socket")->MinTime(1.0)->UseRealTime();

// Both loops in alternating batches, so that the load of a shared machine
// falls on both alike; prints both rates and their ratio.
void CompareInterleaved() {
  marlo::bench::EchoServer server(ReplyFrame());
  LibraryLoop library(server.port());
  BareLoop bare(server.port());
  if (!library.ok() || !bare.ok()) {
    std::printf("comparison skipped: no connection\n");
    return;
  }
  constexpr int kRounds = 20;
  constexpr int kBatch = 5000;
  double librarySeconds = 0;
  double bareSeconds = 0;
  const auto timed = [](auto& loop) { return marlo::bench::TimedBatch(loop, kBatch); };
  for (int round = 0; round < kRounds; ++round) {
    const double l = timed(library);
    const double b = timed(bare);
    if (l < 0 || b < 0) {
      std::printf("comparison failed: a round trip failed\n");
      return;
    }
    librarySeconds += l;
    bareSeconds += b;
  }
  const double trips = double{kRounds} * kBatch;
  std::printf("interleaved, %.0f round trips each:\n", trips);
  std::printf("  AddMoney through libtessin.so: %.0f round trips/s\n", trips / librarySeconds);
  std::printf("  bare socket loop, same bytes:  %.0f round trips/s\n", trips / bareSeconds);
  std::printf("  library time / bare time: %.3f (goal: at most 1.25)\n", librarySeconds / bareSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  // The echo server speaks bare frames (bench_tls compares the same over TLS).
  SetTransportSecurity(nullptr, true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CompareInterleaved();
  return 0;
}
