// Loading a payment list of 10,000 rows against parsing the same document with
// pugixml alone (its default options): the difference is what turning
// attributes into typed cells costs. The goal is a ratio below 2.
//
// Times are this thread's CPU time. Part of it can be the kernel handing out
// fresh pages when the C library gave memory back at the end of the previous
// round; whether it does depends on what the process allocated before, not
// only on the code measured. So the page faults per round are shown beside
// the times, and the ratio is also given for user-mode time alone.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <sys/resource.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <string>

#include "common/dataset.h"
#include "common/recordset_xml.h"

namespace {

constexpr int kRows = 10'000;

// The payment list's 12 columns, filled with varied values. The writer writes
// the schema; the rows are formatted here as it formats them, since building
// them through a DataSet would make the heap the parse is measured in depend
// on the DataSet's own allocations.
const std::string& document() {
  static const std::string doc = [] {
    marlo::DataSet columns;
    columns.setFields({{"AddTelNum", marlo::FieldType::Text, 51, {}},
                       {"JFJE", marlo::FieldType::Currency, 0, {}},
                       {"SXF", marlo::FieldType::Currency, 0, {}},
                       {"ZHYE", marlo::FieldType::Currency, 0, {}},
                       {"CusName", marlo::FieldType::Text, 51, {}},
                       {"CusTelYE", marlo::FieldType::Float, 0, {}},
                       {"JFRQ", marlo::FieldType::DateTime, 0, {}},
                       {"Type", marlo::FieldType::Integer, 0, {}},
                       {"TypeName", marlo::FieldType::Text, 51, {}},
                       {"TrjnType", marlo::FieldType::Integer, 0, {}},
                       {"Paid", marlo::FieldType::Boolean, 0, {}},
                       {"MainID", marlo::FieldType::Integer, 0, {}}});
    columns.open();
    const std::string end = "</rs:data>\n</xml>\n";
    std::string out = marlo::SaveRecordsetXml(columns);
    out.resize(out.size() - end.size());
    const char* names[] = {"张三", "李四", "王小二", "欧阳娜娜", "Smith &amp; Co"};
    const char* kinds[] = {"正常", "冲正", "退款"};
    const double start = marlo::DateTime::fromParts(2024, 5, 1)->days();
    char buf[32];
    const auto number = [&buf](double v) { return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr); };
    for (int i = 0; i < kRows; ++i) {
      out += "\t<z:row AddTelNum='138" + std::to_string(10000000 + i * 7919 % 90000000) +
             "' JFJE='" + marlo::Currency{-(i % 500 + 1) * 10000}.toString() +
             "' SXF='" + marlo::Currency{i % 3 * 500}.toString() +
             "' ZHYE='" + marlo::Currency{1000000000 - i * 12345}.toString() + "' CusName='" + names[i % 5] +
             "' CusTelYE='" + number((i % 977) / 4.0) + "' JFRQ='" + marlo::DateTime(start + i / 1440.0).toIso() +
             "' Type='" + std::to_string(i % 8 - 1) + "' TypeName='" + kinds[i % 3] +
             "' TrjnType='" + std::to_string(i % 4) + "' Paid='" + (i % 2 == 0 ? "True" : "False") +
             "' MainID='" + std::to_string(100000 + i) + "'/>\n";
    }
    return out + end;
  }();
  return doc;
}

// Per round, of the run the library keeps (its last call).
struct Figures {
  double cpu = 0;     // seconds of CPU time
  double user = 0;    // seconds of it in user mode
  double faults = 0;  // minor page faults
};
Figures load, parse;

// CPU time of this thread: steadier than wall time on a machine others share.
double threadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

rusage threadUsage() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u;
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

template <class F>
void timed(benchmark::State& state, Figures& out, F&& body) {
  const rusage u0 = threadUsage();
  const double t0 = threadSeconds();
  for (auto _ : state) body();
  const double t1 = threadSeconds();
  const rusage u1 = threadUsage();
  const auto n = static_cast<double>(state.iterations());
  out.cpu = (t1 - t0) / n;
  out.user = (seconds(u1.ru_utime) - seconds(u0.ru_utime)) / n;
  out.faults = static_cast<double>(u1.ru_minflt - u0.ru_minflt) / n;
  state.counters["faults/round"] = out.faults;
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(kRows) * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(document().size()) * state.iterations());
}

void BM_LoadRecordsetXml(benchmark::State& state) {
  const std::string& doc = document();
  timed(state, load, [&] {
    marlo::DataSet ds;
    std::string error;
    if (!marlo::LoadRecordsetXml(ds, doc, &error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(ds.recordCount());
  });
}

void BM_PugixmlParseOnly(benchmark::State& state) {
  const std::string& doc = document();
  timed(state, parse, [&] {
    pugi::xml_document d;
    const auto r = d.load_buffer(doc.data(), doc.size(), pugi::parse_default, pugi::encoding_auto);
    benchmark::DoNotOptimize(r.status);
  });
}

void BM_SaveRecordsetXml(benchmark::State& state) {
  marlo::DataSet ds;
  marlo::LoadRecordsetXml(ds, document(), nullptr);
  Figures unused;
  timed(state, unused, [&] { benchmark::DoNotOptimize(marlo::SaveRecordsetXml(ds).size()); });
}

// The parse first, so that what the loader leaves on the heap cannot change
// whether the parse finds its memory still mapped.
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecordsetXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRecordsetXml)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("document: %d rows x 12 columns, %zu bytes\n", kRows, document().size());
  {
    marlo::DataSet check;
    std::string error;
    const bool loaded = marlo::LoadRecordsetXml(check, document(), &error);
    std::printf("loaded once: %s, %d rows\n", loaded ? "ok" : error.c_str(), check.recordCount());
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (load.cpu > 0 && parse.cpu > 0) {
    std::printf("CPU time: load %.2f ms, pugixml parse %.2f ms, ratio load/parse = %.2f (goal < 2)\n", load.cpu * 1e3,
                parse.cpu * 1e3, load.cpu / parse.cpu);
    std::printf("page faults per round: load %.0f, parse %.0f\n", load.faults, parse.faults);
    if (load.user > 0 && parse.user > 0)
      std::printf("user-mode time: load %.2f ms, parse %.2f ms, ratio %.2f\n", load.user * 1e3, parse.user * 1e3,
                  load.user / parse.user);
  }
  return 0;
}
