// What the local sale journal costs a sale: BM_JournaledSale sends a top-up
// through the sale procedure's SendSale (journal entry on disk before the
// request, its outcome after), BM_UnjournaledSale makes the same library
// call alone, BM_JournalOnly writes an entry and its outcome without a call.
// All against the same in-process topupd over loopback in one run; the
// summary line gives the journal's share of a sale's round trip.
//
// bench_sale_journal [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "client/payment/sale/sale_procedure.h"
#include "client/shell/login/login_logic.h"
#include "common/password_digest.h"
#include "tessin/tessin.h"
#include "topupd_bench.h"

namespace {

using namespace marlo;

marlo::TdmPubData* g_data = nullptr;

AddMoneyRequest NextSale() {
  static int serial = 0;
  char number[16];
  std::snprintf(number, sizeof number, "139%08d", ++serial);
  AddMoneyRequest request{};
  request.accountId = State().AccountID;
  SetComposedText(request.target, number);
  request.amount = 100;
  request.attempt = 1;
  request.kind = 1;
  request.subKind = 1;
  SetRaw(request.payDigest, PasswordDigest("8001", "666666", DigestKey::Pay));
  request.saleSeq = RaiseSaleSeq();
  return request;
}

template <bool kJournaled>
void Sale(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const AddMoneyRequest request = NextSale();
    state.ResumeTiming();
    AddMoneyReply reply{};
    const auto call = [&request](AddMoneyReply* r) { return AddMoney(request, r, 0, false); };
    const int rc = kJournaled ? SendSale(SaleMember::PhoneTopUp, request, Money::FromFen(request.amount), &reply, call) : call(&reply);
    if (rc != 0 || reply.status != 0) {
      state.SkipWithError("sale refused");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_UnjournaledSale(benchmark::State& state) { Sale<false>(state); }
void BM_JournaledSale(benchmark::State& state) { Sale<true>(state); }

void BM_JournalOnly(benchmark::State& state) {
  AddMoneyReply reply{};
  reply.recordId = 1;
  for (auto _ : state) {
    state.PauseTiming();
    const AddMoneyRequest request = NextSale();
    state.ResumeTiming();
    const Money amount = Money::FromFen(request.amount);
    g_data->journal.finish(g_data->journal.begin(JournalSaleOf("topup", request, amount)), 0, reply);
  }
  state.SetItemsProcessed(state.iterations());
}

// Fixed counts: every sale costs the demo account money.
BENCHMARK(BM_UnjournaledSale)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_JournaledSale)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_JournalOnly)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

class ShareReporter : public marlo::bench::FigureReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto micros = [this](const char* name) {
      const double perSecond = figure(std::string(name) + "/iterations:300/real_time", "items_per_second");
      return perSecond > 0 ? 1e6 / perSecond : 0.0;
    };
    const double bare = micros("BM_UnjournaledSale");
    const double journaled = micros("BM_JournaledSale");
    const double alone = micros("BM_JournalOnly");
    std::printf("\nsale round trip %.0f us, journaled %.0f us: +%.0f us (%.1f %%); journal alone %.0f us (%.1f %%)\n",
                bare, journaled, journaled - bare, bare > 0 ? 100 * (journaled - bare) / bare : 0.0, alone,
                bare > 0 ? 100 * alone / bare : 0.0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  marlo::bench::RunFolder folder("bench_sale_journal");
  if (!folder.ok()) return 1;
  const auto server = marlo::bench::StartServer(marlo::bench::DemoServerOptions(folder.file("topupd.db")));
  if (!server) return 1;
  TdmPubData data;
  if (!data.create({std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml", folder.file("clidata.db")}, {})) {
    std::fprintf(stderr, "bench_sale_journal: the local database could not be made\n");
    return 1;
  }
  g_data = &data;
  SetTransportSecurity(nullptr, true);  // the demo server of the benchmarks speaks in clear
  LoginReply reply{};
  if (!InitAPI("127.0.0.1", server->MainPort(), 3, server->MessagePort()) ||
      Login(marlo::bench::DemoLogin(), &reply) != 0 || reply.result != 0) {
    std::fprintf(stderr, "bench_sale_journal: no login at the demo server\n");
    return 1;
  }
  ApplyLoginReply(reply, State());
  ShareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  CloseAPI(true);
  return 0;
}
