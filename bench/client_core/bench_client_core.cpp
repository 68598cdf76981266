// The local database's number-range look-up and the INI reader.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "client/core/data/local_database.h"
#include "client/core/settings/cliset.h"
#include "client/core/state/client_state.h"

namespace {

// Joins the name onto the system temp directory; the fixed names mean each run reuses and
// overwrites the same files.
std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_FindRange(benchmark::State& state) {
  const std::string path = TempPath("marlo-bench-clidata.db");
  // Removes the file first, so the database does not start with rows left by an earlier run.
  std::filesystem::remove(path);
  marlo::LocalDatabase db;
  db.open(path);
  for (long long n = 1300000; n < 1300000 + state.range(0); ++n) db.addPhoneRange({n, n, "江苏", "常州", "全球通", "0519"});
  long long k = 0;
  // The modulo walks the key through exactly the numbers added above: with Arg 2000 it asks for
  // 1300000 up to 1301999, then wraps, so every look-up is for a stored number.
  for (auto _ : state) benchmark::DoNotOptimize(db.findRange(std::to_string(1300000 + k++ % state.range(0))));
  db.close();
  std::filesystem::remove(path);
}
BENCHMARK(BM_FindRange)->Arg(2000);

void BM_ReadLoginSettings(benchmark::State& state) {
  const std::string path = TempPath("marlo-bench-CliSet.ini");
  std::filesystem::remove(path);
  {
    marlo::IniFile ini(path);
    for (const marlo::SettingKey& k : marlo::CliSetKeys()) ini.writeString(marlo::kCliSetSection, k.name, k.loginDefault);
  }
  for (auto _ : state) {
    // Opening the file is inside the loop, so each round's time covers opening as well as reading
    // into a fresh ClientState.
    marlo::IniFile ini(path);
    marlo::ClientState s;
    marlo::ReadLoginSettings(ini, s);
    benchmark::DoNotOptimize(s.Port);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadLoginSettings);

}  // namespace

BENCHMARK_MAIN();
