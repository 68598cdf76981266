// Pages of a record window per second: a 20-row and a 1,000-row page of an
// account's top-ups (command 154), served by topupd in-process on loopback
// (frames, the condition's guard, the query, the rowset document), the same
// through the client library into a DataSet, and the same SQLite query alone
// (prepared and stepped through every column, as the server does), all in one
// run. The ratio says what serving a page costs over its query. Rates by the
// clock depend on what else the machine runs; the CPU time per page (of the
// whole process, server threads included) does not.
//
// bench_topupd_queries [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/dataset.h"
#include "common/records.h"
#include "server/handlers/record_kinds.h"
#include "server/server.h"
#include "tessin/tessin.h"
#include "topupd_bench.h"

namespace {

using namespace marlo;
using namespace marlo::topupd;

constexpr int kRecords = 5000;  // top-ups of the account, besides the demo's

struct Served {
  std::unique_ptr<Server> server;
  std::string dbPath;
  int64_t account = 0;
};
std::map<int, Served> g_servers;  // by page size
std::string g_condition;

int Pages(int rows) { return kRecords / rows; }

// CPU time of the whole process (the in-process server's threads and the
// client's), so that other load on the machine does not enter the figures.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void SetCpuPerPage(benchmark::State& state, double cpuStart) {
  const double pages = double(std::max<int64_t>(1, state.iterations()));
  state.counters["cpu_us/page"] = (ProcessCpuSeconds() - cpuStart) / pages * 1e6;
}

void BM_TopupdPage(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  marlo::bench::FrameClient client(g_servers[rows].server->MainPort());
  client.Exchange(150, AsBytes(marlo::bench::DemoLogin()));
  int32_t page = 0;
  size_t bytes = 0;
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    page = page % Pages(rows) + 1;
    std::string body(reinterpret_cast<const char*>(&page), 4);
    body += g_condition;
    const std::string reply = client.Exchange(154, body);
    if (reply.size() < 1000) {
      state.SkipWithError("no page");
      break;
    }
    bytes += reply.size();
  }
  SetCpuPerPage(state, cpuStart);
  state.SetItemsProcessed(state.iterations());
  state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * rows,
                                                benchmark::Counter::kIsRate);
  state.counters["bytes/page"] = double(bytes) / double(std::max<int64_t>(1, state.iterations()));
}

// The counter program's view: the page loaded into a DataSet by the library.
void BM_LibraryPage(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const Served& s = g_servers[rows];
  CloseAPI(true);
  SetTransportSecurity(nullptr, true);  // the demo server of the benchmarks speaks in clear
  InitAPI("127.0.0.1", s.server->MainPort(), 10, s.server->MessagePort());
  LoginReply reply{};
  Login(marlo::bench::DemoLogin(), &reply);
  int32_t page = 0;
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    page = page % Pages(rows) + 1;
    DataSet set;
    if (GetJFRecord(0, page, g_condition.c_str(), &set, 154, false, false) != 0 ||
        set.recordCount() != rows) {
      state.SkipWithError("no page");
      break;
    }
  }
  CloseAPI(true);
  SetCpuPerPage(state, cpuStart);
  state.SetItemsProcessed(state.iterations());
  state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * rows,
                                                benchmark::Counter::kIsRate);
}

// The statement the server runs for the page, run alone on a connection of
// its own: prepared for every page, as the server must (the condition is the
// client's), and every column of every row read.
void BM_SqlitePage(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const Served& s = g_servers[rows];
  const RecordKind* kind = RecordKindOfPage(154);
  const RecordSource source = SourceOf(kind->list);
  const std::string sql = "WITH " + source.name + " AS (" + source.definition + ") SELECT " +
                          ColumnList(kind->list) + " FROM " + kind->list.table + " WHERE (" +
                          g_condition + ") ORDER BY " + kind->list.order + " LIMIT ?2 OFFSET ?3";
  sqlite3* db = nullptr;
  sqlite3_open_v2(s.dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  int32_t page = 0;
  int64_t sink = 0;
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    page = page % Pages(rows) + 1;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, s.account);
    sqlite3_bind_int64(stmt, 2, rows);
    sqlite3_bind_int64(stmt, 3, int64_t{page - 1} * rows);
    int got = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      ++got;
      for (int i = 0; i < columns; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
          case SQLITE_INTEGER: sink += sqlite3_column_int64(stmt, i); break;
          case SQLITE_FLOAT: sink += static_cast<int64_t>(sqlite3_column_double(stmt, i)); break;
          case SQLITE_TEXT: sink += sqlite3_column_bytes(stmt, i); break;
          default: break;
        }
      }
    }
    sqlite3_finalize(stmt);
    if (got != rows) {
      state.SkipWithError("short page");
      break;
    }
  }
  benchmark::DoNotOptimize(sink);
  sqlite3_close(db);
  SetCpuPerPage(state, cpuStart);
  state.SetItemsProcessed(state.iterations());
  state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * rows,
                                                benchmark::Counter::kIsRate);
}

BENCHMARK(BM_TopupdPage)->Arg(20)->Arg(1000)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LibraryPage)->Arg(20)->Arg(1000)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SqlitePage)->Arg(20)->Arg(1000)->UseRealTime()->MinTime(2.0);

// Prints the usual table, then the rates side by side with their ratio.
class RatioReporter : public marlo::bench::FigureReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* rows : {"20", "1000"}) {
      const std::string suffix = std::string("/") + rows + "/min_time:2.000/real_time";
      const double served = figure("BM_TopupdPage" + suffix, "items_per_second");
      const double library = figure("BM_LibraryPage" + suffix, "items_per_second");
      const double alone = figure("BM_SqlitePage" + suffix, "items_per_second");
      std::printf("%s-row page: topupd %.0f pages/s (through the library into a DataSet %.0f/s), "
                  "the SQLite query alone %.0f/s, ratio %.2f\n",
                  rows, served, library, alone, alone > 0 ? served / alone : 0.0);
      const double servedCpu = figure("BM_TopupdPage" + suffix, "cpu_us/page");
      const double libraryCpu = figure("BM_LibraryPage" + suffix, "cpu_us/page");
      const double aloneCpu = figure("BM_SqlitePage" + suffix, "cpu_us/page");
      std::printf("%s-row page, CPU per page: topupd %.0f us (library %.0f us), SQLite alone "
                  "%.0f us: %.0f pages/s and %.0f pages/s per core, ratio %.2f\n",
                  rows, servedCpu, libraryCpu, aloneCpu, servedCpu > 0 ? 1e6 / servedCpu : 0.0,
                  aloneCpu > 0 ? 1e6 / aloneCpu : 0.0, servedCpu > 0 ? aloneCpu / servedCpu : 0.0);
    }
  }
};

bool StartPagesServer(const marlo::bench::RunFolder& folder, int pageSize) {
  Options options =
      marlo::bench::DemoServerOptions(folder.file("pages" + std::to_string(pageSize) + ".db"));
  options.pageSize = pageSize;
  Served s;
  s.server = marlo::bench::StartServer(options);
  if (!s.server) return false;
  s.dbPath = options.dbPath;
  s.account = s.server->Db().Write([](Connection& c) {
    const int64_t account = *c.QueryInt("SELECT MainID FROM tJMYH WHERE YYZH = '8001'");
    c.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) "
           "INSERT INTO tJFRecord(tJMYH_MainID, SaleKind, TypeName, AddTelNum, JFJEFen, MZFen, "
           "ZHYEFen, JFRQ, YYSName, XM, CusName, CardGSD, CardType, CityName, Memo) "
           "SELECT ?1, 0, '话费充值', printf('139%08d', i), -4990, -5000, 100000, "
           "datetime('2024-01-01', '+' || i || ' minutes'), '中国移动', '常州天宁营业厅', '张建国', "
           "'江苏省常州市', '全球通', '常州', '' FROM n",
           account, kRecords);
    return account;
  });
  g_servers[pageSize] = std::move(s);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  marlo::bench::RunFolder folder("topupd-bench-queries");
  if (!folder.ok()) return 1;
  if (!StartPagesServer(folder, 20) || !StartPagesServer(folder, 1000)) return 1;
  // The bulk records only (the demo's own are of the last days).
  g_condition = " JFRQ >= '2024-01-01' and JFRQ < '2025-01-01' and tJMYH_MainID=" +
                std::to_string(g_servers[20].account);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  g_servers.clear();
  return 0;
}
