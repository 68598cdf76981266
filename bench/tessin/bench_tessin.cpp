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
#include "tessin/tessin.h"

namespace {

using marlo::AddMoneyReply;
using marlo::AddMoneyRequest;

std::vector<uint8_t> Frame(std::span<const uint8_t> payload) {
  return marlo::BuildFrame(marlo::ProcessClientId(), payload);
}

const std::vector<uint8_t>& ReplyFrame() {
  static const std::vector<uint8_t> frame = [] {
    std::vector<uint8_t> payload(sizeof(AddMoneyReply), 0);
    payload[220] = 7;  // a record id, so the reply is not all zeros
    return Frame(payload);
  }();
  return frame;
}

AddMoneyRequest Sale() {
  AddMoneyRequest r{};
  marlo::SetRaw(r.target, "13800138000");
  r.amount = 5000;
  r.saleSeq = 1;
  return r;
}

// One round trip through the library.
class LibraryLoop {
 public:
  explicit LibraryLoop(int port) : ok_(InitAPI("127.0.0.1", port, 5, port)) {}
  ~LibraryLoop() { CloseAPI(true); }
  bool ok() const { return ok_; }
  bool operator()() {
    return AddMoney(request_, &reply_, 0, false) == 0 && reply_.recordId == 7;
  }

 private:
  bool ok_;
  AddMoneyRequest request_ = Sale();
  AddMoneyReply reply_{};
};

// The same bytes over a plain blocking socket: one send, one read of the reply.
class BareLoop {
 public:
  explicit BareLoop(int port) : fd_(marlo::testsupport::ConnectToLoopback(port)) {
    // The very bytes the library sends: command code 0 and the filled record.
    std::vector<uint8_t> payload(4 + sizeof(AddMoneyRequest), 0);
    const AddMoneyRequest request = Sale();
    std::memcpy(payload.data() + 4, &request, sizeof request);
    frame_ = Frame(payload);
    reply_.resize(ReplyFrame().size());
  }
  ~BareLoop() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  bool operator()() {
    return ::send(fd_, frame_.data(), frame_.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame_.size()) &&
           marlo::testsupport::ReadAll(fd_, reply_.data(), reply_.size()) &&
           reply_[marlo::kFrameHeaderSize + 220] == 7;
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
  const auto timed = [](auto& loop) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) {
      if (!loop()) return -1.0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CompareInterleaved();
  return 0;
}
