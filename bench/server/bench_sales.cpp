// Top-ups per second through topupd (in-process, loopback, one connection per
// client, full frames and the whole sale: checks, float, debit, record,
// commit) with 1, 8 and 64 clients, beside bare SQLite transactions of the same
// shape on a database of the same schema, run in the same process. The ratio
// says what the server costs over the database work it cannot avoid.
//
// bench_topupd_sales [--sync normal] [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/password_digest.h"
#include "common/records.h"
#include "server/db/open_database.h"
#include "server/server.h"
#include "topupd_bench.h"

namespace {

using namespace marlo;
using namespace marlo::topupd;

// Set in main before any benchmark runs; every thread of the topupd benchmarks reads its main port
// from it.
Server* g_server = nullptr;
std::string g_bareDb;
bool g_fullSync = true;
// Shared by all benchmark threads, so the increment is atomic and concurrent sales get distinct
// numbers.
std::atomic<int64_t> g_serial{0};

std::string NextNumber() {
  char number[16];
  // "139" and the serial modulo 100,000,000 padded to eight digits: serial 42 gives "13900000042",
  // eleven characters, which fits the 16-byte buffer with its terminator.
  std::snprintf(number, sizeof number, "139%08lld", static_cast<long long>(g_serial++ % 100000000));
  return number;
}

// Each benchmark thread opens its own connection and logs in with command 150 before timing
// starts; each iteration then sends one sale as command 0.
void BM_TopupdSale(benchmark::State& state) {
  marlo::bench::FrameClient client(g_server->MainPort());
  client.Exchange(150, AsBytes(marlo::bench::DemoLogin()));
  AddMoneyRequest sale{};
  sale.amount = 1000;
  sale.kind = 1;
  sale.subKind = 1;
  // The pay digest is worked out once, outside the loop, so its cost is not in the sales rate.
  SetRaw(sale.payDigest, PasswordDigest("8001", "666666", DigestKey::Pay));
  for (auto _ : state) {
    SetRaw(sale.target, NextNumber());
    // Numbered as the counter program numbers its sales, so that each sale
    // also pays for its check against repeats and for keeping its outcome.
    sale.saleSeq = static_cast<int32_t>(g_serial.load() % 2000000000) + 1;
    const std::string reply = client.Exchange(0, AsBytes(sale));
    int32_t status = -1;
    // The status is the reply's first four bytes, read only from a reply of AddMoneyReply's exact
    // size; any other reply leaves -1 and counts as a refusal.
    if (reply.size() == sizeof(AddMoneyReply)) std::memcpy(&status, reply.data(), 4);
    if (status != 0) {
      state.SkipWithError("sale refused");
      break;
    }
  }
  // Items are sales, so items_per_second is the figure RatioReporter reads.
  state.SetItemsProcessed(state.iterations());
}

// The round trip alone (command 301 touches no database): what the frames,
// the network thread, the handler pool and the log line cost per request.
void BM_TopupdRoundTrip(benchmark::State& state) {
  marlo::bench::FrameClient client(g_server->MainPort());
  client.Exchange(150, AsBytes(marlo::bench::DemoLogin()));
  for (auto _ : state) {
    // A reply to 301 that is not four bytes long ends this thread's run with an error.
    if (client.Exchange(301, {}).size() != 4) {
      state.SkipWithError("no reply");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

// ---------------------------------------------------------------- bare SQLite

class BareConnection {
 public:
  BareConnection() {
    // NOMUTEX because each benchmark thread builds its own BareConnection and never shares it.
    sqlite3_open_v2(g_bareDb.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // With 64 writers, BEGIN IMMEDIATE waits up to ten seconds for the write lock instead of
    // failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 10000);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, g_fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    // Prepared once and stored in kStatements order; Run(i) picks statements by that index.
    for (const char* sql : kStatements) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
      statements_.push_back(s);
    }
  }
  ~BareConnection() {
    for (auto* s : statements_) sqlite3_finalize(s);
    sqlite3_close_v2(db_);
  }

  // The top-up's transaction: account, carrier, float, debit, balance, record.
  bool Sale(const std::string& number) {
    // IMMEDIATE takes the write lock at the start, so no later statement has to upgrade a read
    // lock.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    ok_ = true;
    Run(0, [](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, 1); });
    // Only the first three characters are bound, "139", the prefix looked up in tYYS_HD.
    Run(1, [&](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, number.c_str(), 3, SQLITE_TRANSIENT); });
    Run(2, [](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, 1); });
    Run(3, [](sqlite3_stmt* s) {
      sqlite3_bind_int64(s, 1, 1000);
      sqlite3_bind_int64(s, 2, 1);
    });
    // The account pays 995 for a face value of 1000: the 5 matches the DISCOUNTFen written by the
    // record insert.
    Run(4, [](sqlite3_stmt* s) {
      sqlite3_bind_int64(s, 1, 995);
      sqlite3_bind_int64(s, 2, 1);
      sqlite3_bind_int64(s, 3, 1);
    });
    Run(5, [](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, 1); });
    Run(6, [&](sqlite3_stmt* s) {
      // Here the whole number is bound (length -1) as the record's AddTelNum.
      sqlite3_bind_text(s, 1, number.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(s, 2, -995);
      sqlite3_bind_int64(s, 3, -1000);
    });
    // Any statement that did not end in SQLITE_DONE undoes the whole sale.
    if (!ok_) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_changes(db_) >= 0;
  }

 private:
  static constexpr const char* kStatements[] = {
      "SELECT MainID, ParMainID, YYZH, PW, PayPW, XM, IsActive, ZHJEFen, DiscountBP, "
      "IsNeedCheckCli, CliSnStr FROM tJMYH WHERE MainID = ?",
      "SELECT tYYS_MainID FROM tYYS_HD WHERE HD = ?",
      "SELECT MainID, YYSName, IsActive, IsOnline, YEFen, MinJEFen, MaxJEFen FROM tYYS WHERE MainID = ?",
      "UPDATE tYYS SET YEFen = YEFen - ?1 WHERE MainID = ?2 AND YEFen >= ?1",
      "UPDATE tJMYH SET ZHJEFen = ZHJEFen - ?1, SaleSeq = max(SaleSeq, ?2) WHERE MainID = ?3 "
      "AND ZHJEFen >= ?1",
      "SELECT ZHJEFen FROM tJMYH WHERE MainID = ?",
      "INSERT INTO tJFRecord(tJMYH_MainID, tYYS_MainID, SaleKind, TypeName, Type, AddTelNum, "
      "JFJEFen, MZFen, DISCOUNTFen, ZHYEFen, JFRQ, YYSName, XM, CityName, CarrierDue) "
      "VALUES(1, 1, 0, '话费充值', 0, ?1, ?2, ?3, 5, 0, datetime('now', 'localtime'), '中国移动', "
      "'常州天宁营业厅', '常州', 0)",
  };

  template <typename B>
  void Run(size_t i, B bind) {
    sqlite3_stmt* s = statements_[i];
    sqlite3_reset(s);
    bind(s);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) ok_ = false;
    sqlite3_reset(s);
  }
  // Cleared by Run on a failed step and set back to true at the start of each Sale.
  bool ok_ = true;

  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

void BM_BareSqliteSale(benchmark::State& state) {
  // One connection per thread, opened outside the timed loop.
  BareConnection c;
  for (auto _ : state) {
    if (!c.Sale(NextNumber())) {
      state.SkipWithError("transaction failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

// The same function runs at once on 1, 8 and 64 threads; MinTime(2.0) and UseRealTime become the
// "/min_time:2.000/real_time" in the names RatioReporter looks up.
BENCHMARK(BM_TopupdSale)->Threads(1)->Threads(8)->Threads(64)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_TopupdRoundTrip)->Threads(1)->Threads(8)->Threads(64)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BareSqliteSale)->Threads(1)->Threads(8)->Threads(64)->UseRealTime()->MinTime(2.0);

// Prints the usual table, then the rates side by side with their ratio.
class RatioReporter : public marlo::bench::FigureReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nsync=%s\n", g_fullSync ? "full" : "normal");
    for (const char* threads : {"1", "8", "64"}) {
      // For example "BM_TopupdSale/min_time:2.000/real_time/threads:8".
      const std::string suffix = std::string("/min_time:2.000/real_time/threads:") + threads;
      const double server = figure("BM_TopupdSale" + suffix, "items_per_second");
      const double bare = figure("BM_BareSqliteSale" + suffix, "items_per_second");
      const double trip = figure("BM_TopupdRoundTrip" + suffix, "items_per_second");
      // The ratio is 0 when no bare figure was found, rather than a division by zero.
      std::printf("%s client(s): topupd %.0f sales/s, bare SQLite %.0f transactions/s, ratio %.2f "
                  "(round trip without database: %.0f/s)\n",
                  threads, server, bare, bare > 0 ? server / bare : 0.0, trip);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    // --sync and its value are dropped from the arguments, so Google Benchmark never sees them;
    // any value but "normal" keeps full sync.
    if (std::string(argv[i]) == "--sync" && i + 1 < argc) {
      g_fullSync = std::string(argv[++i]) != "normal";
      continue;
    }
    args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());

  marlo::bench::RunFolder folder("topupd-bench");
  if (!folder.ok()) return 1;
  Options options = marlo::bench::DemoServerOptions(folder.file("server.db"));
  options.sameNumberMinutes = 0;
  options.fullSync = g_fullSync;
  auto server = marlo::bench::StartServer(options);
  if (!server) return 1;
  g_server = server.get();
  // Adds 1,000,000,000 to both balances, enough for a million sales at 1000 each, so a long run
  // does not run out of funds.
  server->Db().Write([](Connection& c) {
    c.Exec("UPDATE tJMYH SET ZHJEFen = ZHJEFen + 1000000000 WHERE YYZH = '8001'");
    c.Exec("UPDATE tYYS SET YEFen = YEFen + 1000000000");
  });

  // The same schema and data, served by nobody, for the bare transactions.
  Options bare = options;
  // A second database file, opened with the same options, for the bare transactions.
  bare.dbPath = folder.file("bare.db");
  {
    std::string error;
    auto db = OpenDatabase(bare, &error);
    if (!db) {
      std::fprintf(stderr, "bench: %s\n", error.c_str());
      return 1;
    }
    db->Write([](Connection& c) {
      // MainID 1 here, because the bare statements bind account 1.
      c.Exec("UPDATE tJMYH SET ZHJEFen = ZHJEFen + 1000000000 WHERE MainID = 1");
      c.Exec("UPDATE tYYS SET YEFen = YEFen + 1000000000");
    });
  }
  g_bareDb = bare.dbPath;

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Released only after every benchmark thread has finished with g_server.
  server.reset();
  return 0;
}
