// Start-up of the counter program next to a bare Qt window, in the same run:
// each program is started N times (alternating), reports when its first
// window is shown (marlo: the login window, with MARLO_STARTUP_PROBE), and
// its peak resident memory is taken from the kernel when it exits. A third
// row, the bare window with one line of text, shows how much of the gap is
// the price of showing any text at all (font configuration, the CJK font).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double ms = -1;       // process start to window shown
  long peakKb = 0;      // maximum resident set size
};

long long NowNs() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

Run Start(const char* program, const char* option = nullptr) {
  Run run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(option), nullptr};
  pid_t pid = 0;
  const long long started = NowNs();
  const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return run;
  }
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const size_t at = text.find("shown ");
  if (at != std::string::npos) run.ms = (std::atoll(text.c_str() + at + 6) - started) / 1e6;
  run.peakKb = usage.ru_maxrss;
  return run;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Figures {
  double medianMs, minMs, medianPeakMb;
  int failed;
};

Figures Summarise(const std::vector<Run>& runs) {
  std::vector<double> ms, mb;
  int failed = 0;
  for (const Run& r : runs) {
    if (r.ms < 0) {
      ++failed;
      continue;
    }
    ms.push_back(r.ms);
    mb.push_back(r.peakKb / 1024.0);
  }
  return {Median(ms), ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()), Median(mb), failed};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("MARLO_STARTUP_PROBE", "1", 1);
  std::vector<Run> marlo, bare, text;
  Start(BARE_WINDOW, "--text");  // warm the page cache for all before measuring
  Start(MARLO_PROGRAM);
  for (int i = 0; i < runs; ++i) {
    bare.push_back(Start(BARE_WINDOW));
    text.push_back(Start(BARE_WINDOW, "--text"));
    marlo.push_back(Start(MARLO_PROGRAM));
  }
  const Figures m = Summarise(marlo);
  const Figures b = Summarise(bare);
  const Figures t = Summarise(text);
  // The headline: the login window against a bare window that shows one
  // line of Chinese text, the least any window of this program can cost.
  if (t.medianMs > 0)
    std::printf("start-up to the login window: %.2fx a bare Qt window with one line of Chinese text "
                "(%.1f ms / %.1f ms, median of %d; goal 1.15x)\n",
                m.medianMs / t.medianMs, m.medianMs, t.medianMs, runs);
  else
    std::printf("start-up to the login window: no figure (a program did not report its window)\n");
  std::printf("start-up to first window, %d runs each (QT_QPA_PLATFORM=%s)\n", runs, std::getenv("QT_QPA_PLATFORM"));
  std::printf("  %-12s %10s %10s %14s %8s\n", "program", "median ms", "min ms", "peak RSS MB", "failed");
  const auto row = [](const char* name, const Figures& f) {
    std::printf("  %-12s %10.1f %10.1f %14.1f %8d\n", name, f.medianMs, f.minMs, f.medianPeakMb, f.failed);
  };
  row("bare window", b);
  row("bare + text", t);
  row("marlo login", m);
  if (b.medianMs > 0 && b.medianPeakMb > 0)
    std::printf("  ratio marlo / bare: time %.2fx, peak memory %.2fx (goal: within 2x)\n", m.medianMs / b.medianMs,
                m.medianPeakMb / b.medianPeakMb);
  if (t.medianMs > 0 && t.medianPeakMb > 0)
    std::printf("  ratio marlo / bare + text: time %.2fx, peak memory %.2fx\n", m.medianMs / t.medianMs,
                m.medianPeakMb / t.medianPeakMb);
  return 0;
}
