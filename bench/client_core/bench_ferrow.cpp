// Home-location look-ups through Ferrow.
#include <benchmark/benchmark.h>

#include "ferrow/ferrow.h"

namespace {

void BM_GetGSD(benchmark::State& state) {
  // Set up once before the loop and closed after it, so neither counts in the per-call time.
  InitGSD();
  const char* numbers[] = {"18912345678", "13905190000", "13801234567", "02584561234", "19912345678"};
  size_t i = 0;
  for (auto _ : state) {
    marlo::HomeLocationRecord r{};
    // Cycles through the five numbers in turn.
    marlo::SetRaw(r.number, numbers[i++ % 5]);
    benchmark::DoNotOptimize(GetGSD(&r));
  }
  CloseGSD();
}
BENCHMARK(BM_GetGSD);

}  // namespace

BENCHMARK_MAIN();
