// 10,000 idle connections held by topupd: the server's memory and threads
// before and after they are open, and the round trip of a client served
// beside them. The server runs in a child process of its own (in-process
// code, a separate descriptor table), so that the figures are its own.
//
// bench_topupd_idle [connections]   (default 10000)
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "loopback_socket.h"
#include "server/server.h"
#include "topupd_bench.h"

namespace {

using namespace marlo;

// A field of /proc/<pid>/status ("VmRSS", "Threads"), its number.
long StatusField(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  }
  return -1;
}

double RoundTripMs(int port) {
  bench::FrameClient client(port);
  client.Exchange(150, AsBytes(bench::DemoLogin()));
  const auto start = std::chrono::steady_clock::now();
  constexpr int kTrips = 200;
  for (int i = 0; i < kTrips; ++i) {
    if (client.Exchange(301, {}).size() != 4) return -1;
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
         kTrips;
}

}  // namespace

int main(int argc, char** argv) {
  const int wanted = argc > 1 ? std::atoi(argv[1]) : 10000;
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  bench::RunFolder folder("topupd-idle-bench");
  if (!folder.ok()) return 1;
  topupd::Options options = bench::DemoServerOptions(folder.file("server.db"));
  options.loginIdleSeconds = 3600;  // held, not dropped, for the measurement
  options.maxPerAddress = wanted + 100;
  int ready[2];
  if (pipe(ready) != 0) return 1;
  const pid_t server = fork();
  if (server == 0) {
    auto s = bench::StartServer(options);
    const int port = s ? s->MainPort() : 0;
    [[maybe_unused]] const ssize_t w = write(ready[1], &port, sizeof port);
    pause();  // until the parent's SIGKILL
    _exit(0);
  }
  int port = 0;
  if (read(ready[0], &port, sizeof port) != sizeof port || port == 0) return 1;

  const long rssBefore = StatusField(server, "VmRSS");
  const long threadsBefore = StatusField(server, "Threads");
  const double tripBefore = RoundTripMs(port);

  const auto start = std::chrono::steady_clock::now();
  std::vector<int> sockets;
  sockets.reserve(static_cast<size_t>(wanted));
  for (int i = 0; i < wanted; ++i) {
    const int fd = testsupport::ConnectToLoopback(port);
    if (fd < 0) {
      std::printf("connection %d refused\n", i);
      break;
    }
    sockets.push_back(fd);
  }
  const double openSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  usleep(500 * 1000);  // let the server take up the last ones
  const long rssAfter = StatusField(server, "VmRSS");
  const long threadsAfter = StatusField(server, "Threads");
  const double tripAfter = RoundTripMs(port);

  // Every connection is still open: none readable (no close, no data).
  size_t closed = 0;
  std::vector<pollfd> polls;
  for (int fd : sockets) polls.push_back({fd, POLLIN, 0});
  ::poll(polls.data(), polls.size(), 0);
  for (const pollfd& p : polls) closed += p.revents != 0 ? 1 : 0;

  std::printf("idle connections: %zu opened in %.2f s, %zu closed by the server\n", sockets.size(),
              openSeconds, closed);
  std::printf("server memory: %.1f MB before, %.1f MB with them (%.2f KB each)\n",
              rssBefore / 1024.0, rssAfter / 1024.0,
              sockets.empty() ? 0.0 : double(rssAfter - rssBefore) / double(sockets.size()));
  std::printf("server threads: %ld before, %ld with them\n", threadsBefore, threadsAfter);
  std::printf("round trip of another client: %.3f ms before, %.3f ms with them\n", tripBefore,
              tripAfter);
  for (int fd : sockets) close(fd);
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
  return 0;
}
