// A version of 64 MB in 17 files, published by topupd and installed by the
// updater: from nothing (every part fetched and checked), and over the same
// files (nothing fetched, every file hashed). Prints the figures and the peak
// memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "brevik/tls_settings.h"
#include "calder/install/installer.h"
#include "updatekit/update_manifest.h"
#include "server/publish_update.h"
#include "topupd_bench.h"

namespace {

namespace fs = std::filesystem;
using marlo::topupd::Options;

// 16 files of 4 MiB (4 << 20 = 4194304 bytes) make 64 MiB; the small script written in main is the
// seventeenth file.
constexpr int kFiles = 16;
constexpr size_t kFileSize = size_t{4} << 20;

// These globals are set once in main before any benchmark runs; g_bytes sums the part files for
// SetBytesProcessed.
Options g_options;
int g_port = 0;
std::string g_root;
uint64_t g_bytes = 0;

void Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  // The temporary stream is flushed and closed at the end of the statement; a failed write is not
  // reported.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The program folder of an old version: only System.ini and the list.
std::string OldVersion(const std::string& name) {
  // Only System.ini, with an old BBUpdate date, and the published update-time list are rewritten;
  // other files already in the folder are left as they are.
  const std::string dir = g_root + "/" + name;
  Write(dir + "/System.ini", "[Config]\r\nUpdateServer=127.0.0.1\r\nBBUpdate=2000-01-01\r\n");
  fs::copy_file(g_options.updateDir + "/" + marlo::kUpdateTimeFileName, dir + "/" + marlo::kUpdateTimeFileName,
                fs::copy_options::overwrite_existing);
  return dir;
}

bool Install(const std::string& dir) {
  marlo::calder::Installer installer({dir, g_port}, {});
  std::string error;
  const bool ok = installer.run(&error);
  if (!ok) std::fprintf(stderr, "bench: %s\n", error.c_str());
  return ok;
}

void BM_Publish(benchmark::State& state) {
  Options options = g_options;
  int n = 0;
  for (auto _ : state) {
    // Each iteration publishes into a new folder, so no run finds an earlier run's output.
    options.updateDir = g_root + "/published-" + std::to_string(++n);
    std::string summary, error;
    std::vector<std::string> leftOut;
    if (!marlo::topupd::PublishUpdate(options, &summary, &leftOut, &error)) state.SkipWithError(error.c_str());
    // Removing the published folder is kept out of the timing.
    state.PauseTiming();
    fs::remove_all(options.updateDir);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_bytes));
}

void BM_InstallFromNothing(benchmark::State& state) {
  for (auto _ : state) {
    // Building the old folder is untimed; only the install is measured.
    state.PauseTiming();
    const std::string dir = OldVersion("program");
    state.ResumeTiming();
    if (!Install(dir)) {
      state.SkipWithError("install failed");
      break;
    }
    state.PauseTiming();
    // The folder is removed so the next iteration again starts with every part missing.
    fs::remove_all(dir);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_bytes));
}

void BM_InstallOverTheSameFiles(benchmark::State& state) {
  // One untimed install fills the folder first, so every timed install finds the files already in
  // place.
  Install(OldVersion("installed"));
  for (auto _ : state) {
    state.PauseTiming();
    // Resetting System.ini and the list makes each iteration start from the old version, lying
    // over files that are already installed.
    OldVersion("installed");
    state.ResumeTiming();
    if (!Install(g_root + "/installed")) {
      state.SkipWithError("install failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_bytes));
}

BENCHMARK(BM_Publish)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InstallFromNothing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InstallOverTheSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  marlo::bench::RunFolder folder("update-bench");
  if (!folder.ok()) return 1;
  g_root = folder.file("work");
  g_options = marlo::bench::DemoServerOptions(folder.file("server.db"));
  g_options.updateDir = folder.file("updates");
  g_options.publishDir = g_root + "/release";
  // Seed 7 gives the same contents on every run; the buffer is refilled for each file, so the
  // parts differ.
  std::mt19937_64 random(7);
  std::string bytes(kFileSize, '\0');
  for (int i = 0; i < kFiles; ++i) {
    for (char& b : bytes) b = static_cast<char>(random());
    Write(g_options.publishDir + "/lib/part" + std::to_string(i) + ".so", bytes);
    g_bytes += bytes.size();
  }
  Write(g_options.publishDir + "/marlo", "#!/bin/sh\n");
  std::string summary, error;
  std::vector<std::string> leftOut;
  // Publishing once before the server starts gives it a version in updateDir to serve.
  if (!marlo::topupd::PublishUpdate(g_options, &summary, &leftOut, &error)) {
    std::fprintf(stderr, "bench: %s\n", error.c_str());
    return 1;
  }
  auto server = marlo::bench::StartServer(g_options);
  if (!server) return 1;
  marlo::SetTlsSettings({"", true});  // the demo server of the benchmarks speaks in clear
  g_port = server->UpdatePort();

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MB.
  std::printf("peak memory of the process (server, publisher and updater together): %ld MB\n",
              usage.ru_maxrss / 1024);
  // Stopping the server here ends it before the run folder is removed on return.
  server.reset();
  return 0;
}
