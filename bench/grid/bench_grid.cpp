// One page of the payment record window: 1,000 rows of its 18 shown and 4
// hidden columns as an XML recordset, loaded into a DataSet, shown by the
// record grid (model reset) and painted for the first time, beside the same
// rows put into a bare QStandardItemModel under a plain QTableView and
// painted. Both read the same document into a DataSet first; the figures
// (CPU time of the one thread) split that load from what each view adds.
// Runs offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>

#include <ctime>
#include <cstdio>
#include <string>

#include "client/platform/grid/data_grid.h"
#include "common/dataset.h"
#include "common/recordset_xml.h"

namespace {

using marlo::FieldType;
using marlo::Value;
// One page of rows; the printed summary and the generated phone numbers both depend on it.
constexpr int kRows = 1'000;
// Both views get the same size, so each first paint covers the same area.
constexpr QSize kWindow(1280, 720);

const std::string& document() {
  // Built once, on its first call, which is the size printout in main, so building it never falls
  // inside a timed round.
  static const std::string doc = [] {
    marlo::DataSet page;
    // The first 18 fields are in the same order as paymentColumns; the last four have no grid
    // column.
    page.setFields({{"AddTelNum", FieldType::Text, 20, {}},   {"JFJE", FieldType::Currency, 0, {}},
                    {"MZ", FieldType::Currency, 0, {}},       {"SXF", FieldType::Currency, 0, {}},
                    {"ZHYE", FieldType::Currency, 0, {}},     {"TypeName", FieldType::Text, 20, {}},
                    {"JFRQ", FieldType::DateTime, 0, {}},     {"Type", FieldType::Integer, 0, {}},
                    {"LocalOrRemot", FieldType::Integer, 0, {}}, {"YYSName", FieldType::Text, 20, {}},
                    {"XM", FieldType::Text, 50, {}},          {"CusName", FieldType::Text, 50, {}},
                    {"CardGSD", FieldType::Text, 50, {}},     {"CardType", FieldType::Text, 20, {}},
                    {"CusTelYE", FieldType::Float, 0, {}},    {"Memo", FieldType::Text, 200, {}},
                    {"CityName", FieldType::Text, 50, {}},    {"DISCOUNT", FieldType::Currency, 0, {}},
                    {"TrjnType", FieldType::Integer, 0, {}},  {"tYYS_MainID", FieldType::Integer, 0, {}},
                    {"tJMYH_MainID", FieldType::Integer, 0, {}}, {"MainID", FieldType::Integer, 0, {}}});
    page.open();
    const char* carriers[] = {"移动", "联通", "电信"};
    const char* places[] = {"江苏省常州市", "广东省深圳市", "北京市"};
    const double start = marlo::DateTime::fromParts(2024, 5, 1)->days();
    for (int i = 0; i < kRows; ++i) {
      // Scales its argument by 100 before making the Currency; row 0 gives fen -1000, so
      // Currency{-100000}.
      const auto money = [](std::int64_t fen) { return Value{marlo::Currency{fen * 100}}; };
      // Runs from -1000 (i % 50 == 0) down to -50000 (i % 50 == 49), repeating every 50 rows.
      const std::int64_t fen = -(i % 50 + 1) * 1000;
      // The % binds before the +, and i*7919 stays below 90000000 for i < 1000, so the suffix is
      // 10000000 + i*7919 and always has eight digits: row 1 gives 13810007919. Dates step by one
      // minute (1/1440 day) and Type runs from -1 to 6.
      page.appendRow({std::string("138") + std::to_string(10000000 + i * 7919 % 90000000), money(fen), money(fen),
                      money(i % 3 * 50), money(10'000'000 - i * 1234), std::string("话费充值"),
                      Value{marlo::DateTime(start + i / 1440.0)}, std::int64_t{i % 8 - 1}, std::int64_t{i % 2},
                      std::string(carriers[i % 3]), std::string("分销商") + std::to_string(i % 7),
                      std::string("张三"), std::string(places[i % 3]), std::string("全球通"), (i % 977) / 4.0,
                      std::string("第") + std::to_string(i) + "笔", std::string(places[(i + 1) % 3]),
                      money(i % 5 * 10), std::int64_t{i % 11}, std::int64_t{i % 3 + 1}, std::int64_t{1001},
                      std::int64_t{500000 + i}});
    }
    // Serialises the filled DataSet, so the benchmarks read a document in the writer's own format.
    return marlo::SaveRecordsetXml(page);
  }();
  return doc;
}

// The payment window's grid columns.
std::vector<marlo::GridColumn> paymentColumns() {
  // Closed ranges of Type values; together they cover -1 through 6, so every generated Type (i % 8
  // - 1) falls into one of them.
  const std::vector<marlo::GridKeyRange> states = {{-1, -1, "缴费失败"}, {0, 0, "等待处理"}, {1, 3, "正在缴费"},
                                                   {4, 6, "缴费成功"}};
  const auto col = [](const char* field, const char* title, const char* format = "") {
    marlo::GridColumn c;
    c.field = field;
    c.title = QString::fromUtf8(title);
    c.displayFormat = format;
    return c;
  };
  // Takes the column by value, adds a summed footer and returns the copy.
  const auto sum = [](marlo::GridColumn c) {
    c.footer = marlo::GridFooter::Sum;
    c.footerFormat = "0.00";
    return c;
  };
  std::vector<marlo::GridColumn> c = {
      col("AddTelNum", "手机号码"), sum(col("JFJE", "实付金额", "0.00")), sum(col("MZ", "面值", "0.00")),
      sum(col("SXF", "手续费", "0.00")), col("ZHYE", "账户余额", "0.00"), col("TypeName", "流水类型"),
      col("JFRQ", "缴费日期"), col("Type", "缴费确认"), col("LocalOrRemot", "本地/异地"), col("YYSName", "运营商"),
      col("XM", "分销商"), col("CusName", "客户姓名"), col("CardGSD", "归属地"), col("CardType", "卡类型"),
      col("CusTelYE", "客户手机余额", "0.00"), col("Memo", "备注"), col("CityName", "所充城市"),
      sum(col("DISCOUNT", "佣金", "0.00"))};
  // Index 0 is AddTelNum, 6 JFJE's neighbour JFRQ, 7 Type and 8 LocalOrRemot, following the order
  // of the list above.
  c[0].footer = marlo::GridFooter::Text;
  c[0].footerFormat = QString::fromUtf8("本页合计：");
  c[6].footer = marlo::GridFooter::Count;
  c[6].footerFormat = QString::fromUtf8("本页记录：0");
  c[7].keyList = states;
  c[8].keyList = {{0, 0, "本地"}, {1, 1, "异地"}};
  // LocalOrRemot keeps its key list but is hidden.
  c[8].visible = false;
  return c;
}

// Filled by measure and read by main after the runs; both start at 0, so main prints only when
// both benchmarks have run.
struct Figures {
  double loadMs = 0;  // XML into the DataSet
  double showMs = 0;  // what the view adds up to its first paint
};
Figures grid;
Figures bare;

// This thread's CPU time: everything measured runs on it, and the build
// machine is shared, so wall time would count other processes' turns.
double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  // Seconds and nanoseconds turned into milliseconds.
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Runs load then show each round and keeps the mean of each.
template <class Show>
void measure(benchmark::State& state, Figures& out, marlo::DataSet& data, Show&& show) {
  double load = 0;
  double shown = 0;
  for (auto _ : state) {
    const double t0 = threadMs();
    std::string error;
    // Each round reloads the same DataSet from the document before the view is shown again.
    if (!marlo::LoadRecordsetXml(data, document(), &error)) state.SkipWithError(error.c_str());
    const double t1 = threadMs();
    show();
    load += t1 - t0;
    // The show time runs from the end of the load to the end of the view's work, so the two
    // figures never overlap.
    shown += threadMs() - t1;
  }
  // The library may call a benchmark several times while it picks the iteration count; each call
  // overwrites out, so the last call's means are the ones kept.
  const auto n = static_cast<double>(state.iterations());
  out = {load / n, shown / n};
  state.counters["load_ms"] = out.loadMs;
  state.counters["show_ms"] = out.showMs;
}

void BM_RecordGridPage(benchmark::State& state) {
  marlo::DataSet data;
  // The grid is made, sized and shown before measure, so creating the window is not timed.
  marlo::TDataGrid view;
  view.setColumns(paymentColumns());
  view.resize(kWindow);
  view.show();
  // The window detaches the grid while a page loads, then attaches it again.
  measure(state, grid, data, [&] {
    view.setDataSet(&data);
    // Grabbing renders the widget, which forces the first paint inside the timed part; the cache
    // key keeps the result from being discarded.
    benchmark::DoNotOptimize(view.grab().cacheKey());
    // Detached again so the next round's load happens with no view on the DataSet, as in the
    // window.
    view.setDataSet(nullptr);
  });
}

void BM_BareItemModelPage(benchmark::State& state) {
  marlo::DataSet data;
  QTableView view;
  view.resize(kWindow);
  view.show();
  std::unique_ptr<QStandardItemModel> model;
  measure(state, bare, data, [&] {
    // Builds a new model each round with one item per cell from displayText, over all fields,
    // including the four the grid has no column for.
    auto next = std::make_unique<QStandardItemModel>(data.recordCount(), data.fieldCount());
    for (int r = 0; r < data.recordCount(); ++r)
      for (int f = 0; f < data.fieldCount(); ++f)
        next->setItem(r, f, new QStandardItem(QString::fromStdString(data.displayText(r, f))));
    view.setModel(next.get());
    // The old model is freed only here, after the view has moved to the new one, so the view never
    // points at a deleted model.
    model = std::move(next);
    benchmark::DoNotOptimize(view.grab().cacheKey());
  });
  // The view is declared before the model and so outlives it; detaching first keeps it from
  // holding the freed model.
  view.setModel(nullptr);
}

// At least two seconds per benchmark, reported in milliseconds.
BENCHMARK(BM_RecordGridPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareItemModelPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // Defaults to the offscreen platform unless the caller chose one, so the run needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication takes its own options out of argc and argv first, leaving the rest for the
  // benchmark library to check.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("CPU time of the window thread, mean per page\n");
  // This first call to document() is what builds it.
  std::printf("page: %d rows x 22 columns (18 shown by the grid), %zu bytes of XML\n", kRows, document().size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (grid.showMs > 0 && bare.showMs > 0) {
    std::printf("XML -> DataSet: %.2f ms (both)\n", grid.loadMs);
    std::printf("record grid: reset + first paint %.2f ms, page total %.2f ms\n", grid.showMs,
                grid.loadMs + grid.showMs);
    std::printf("bare QStandardItemModel + QTableView: fill + first paint %.2f ms, page total %.2f ms\n",
                bare.showMs, bare.loadMs + bare.showMs);
    std::printf("ratio grid / bare: view part %.2f, page total %.2f\n", grid.showMs / bare.showMs,
                (grid.loadMs + grid.showMs) / (bare.loadMs + bare.showMs));
  }
  return 0;
}
