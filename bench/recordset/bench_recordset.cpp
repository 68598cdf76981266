// Loading a payment list of 10,000 rows against parsing the same document with
// pugixml alone: the difference is what turning attributes into typed cells
// costs. The goal is a ratio below 2.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <ctime>
#include <string>

#include "common/dataset.h"
#include "common/recordset_xml.h"

namespace {

constexpr int kRows = 10'000;

// The payment list's 12 columns, filled with varied values.
const std::string& document() {
  static const std::string doc = [] {
    marlo::DataSet ds;
    ds.setFields({{"AddTelNum", marlo::FieldType::Text, 51, {}},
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
    ds.open();
    const char* names[] = {"张三", "李四", "王小二", "欧阳娜娜", "Smith & Co"};
    const char* kinds[] = {"正常", "冲正", "退款"};
    const double start = marlo::DateTime::fromParts(2024, 5, 1)->days();
    for (int i = 0; i < kRows; ++i) {
      ds.appendRow({std::string("138") + std::to_string(10000000 + i * 7919 % 90000000),
                    marlo::Currency{-(i % 500 + 1) * 10000}, marlo::Currency{i % 3 * 500},
                    marlo::Currency{1000000000 - i * 12345}, std::string(names[i % 5]), (i % 977) / 4.0,
                    marlo::DateTime(start + i / 1440.0), std::int64_t{i % 8 - 1}, std::string(kinds[i % 3]),
                    std::int64_t{i % 4}, i % 2 == 0, std::int64_t{100000 + i}});
    }
    return marlo::SaveRecordsetXml(ds);
  }();
  return doc;
}

double loadSeconds = 0, parseSeconds = 0;

// CPU time of this thread: steadier than wall time on a machine others share.
double threadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU seconds per iteration of the run the library keeps (its last call).
template <class F>
void timed(benchmark::State& state, double& perIteration, F&& body) {
  const double t0 = threadSeconds();
  for (auto _ : state) body();
  perIteration = (threadSeconds() - t0) / static_cast<double>(state.iterations());
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(kRows) * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(document().size()) * state.iterations());
}

void BM_LoadRecordsetXml(benchmark::State& state) {
  const std::string& doc = document();
  timed(state, loadSeconds, [&] {
    marlo::DataSet ds;
    std::string error;
    if (!marlo::LoadRecordsetXml(ds, doc, &error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(ds.recordCount());
  });
}

void BM_PugixmlParseOnly(benchmark::State& state) {
  const std::string& doc = document();
  timed(state, parseSeconds, [&] {
    pugi::xml_document d;
    const auto r = d.load_buffer(doc.data(), doc.size(), marlo::RecordsetXmlParseOptions(), pugi::encoding_auto);
    benchmark::DoNotOptimize(r.status);
  });
}

void BM_SaveRecordsetXml(benchmark::State& state) {
  marlo::DataSet ds;
  marlo::LoadRecordsetXml(ds, document(), nullptr);
  double unused = 0;
  timed(state, unused, [&] { benchmark::DoNotOptimize(marlo::SaveRecordsetXml(ds).size()); });
}

BENCHMARK(BM_LoadRecordsetXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRecordsetXml)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("document: %d rows x 12 columns, %zu bytes\n", kRows, document().size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (loadSeconds > 0 && parseSeconds > 0)
    std::printf("CPU time: load %.0f rows/s, pugixml parse %.0f rows/s, ratio load/parse = %.2f (goal < 2)\n",
                kRows / loadSeconds, kRows / parseSeconds, loadSeconds / parseSeconds);
  return 0;
}
