// 10,000 idle connections held by topupd: the server's memory and threads
// before and after they are open, and the round trip of a client served
// beside them; first in clear, then over TLS, each connection with its
// handshake made and logged in (the handshakes per second beside). The
// server runs in a child process of its own (in-process code, a separate
// descriptor table), so that the figures are its own.
//
// bench_topupd_idle [connections [plain|tls]]   (default 10000, both)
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
#include "brevik/tls_settings.h"
#include "server/server.h"
#include "server/tls/server_tls.h"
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

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double RoundTripMs(int port, SSL_CTX* tls) {
  bench::FrameClient client(port, tls);
  client.Exchange(150, AsBytes(bench::DemoLogin()));
  const auto start = Clock::now();
  constexpr int kTrips = 200;
  for (int i = 0; i < kTrips; ++i) {
    if (client.Exchange(301, {}).size() != 4) return -1;
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kTrips;
}

// One server, wanted connections held idle by it; the figures printed.
// With tls, each connection makes its handshake and logs in first; the
// client's session is then freed, the socket left open.
void Pass(int wanted, bool tls) {
  const char* kind = tls ? "TLS" : "plain";
  bench::RunFolder folder(std::string("topupd-idle-bench-") + (tls ? "tls" : "plain"));
  if (!folder.ok()) return;
  topupd::Options options = bench::DemoServerOptions(folder.file("server.db"));
  options.loginIdleSeconds = 3600;  // held, not dropped, for the measurement
  options.maxPerAddress = wanted + 100;
  options.insecurePlaintext = !tls;  // TLS: the demo's certificates, made beside the database
  options.fullSync = false;          // every connection logs in: no fsync for each binding
  int ready[2];
  if (pipe(ready) != 0) return;
  const pid_t server = fork();
  if (server == 0) {
    auto s = bench::StartServer(options);
    const int port = s ? s->MainPort() : 0;
    [[maybe_unused]] const ssize_t w = write(ready[1], &port, sizeof port);
    pause();  // until the parent's SIGKILL
    _exit(0);
  }
  int port = 0;
  const bool started = read(ready[0], &port, sizeof port) == sizeof port && port != 0;
  close(ready[0]);
  close(ready[1]);
  std::shared_ptr<SSL_CTX> ctx;
  if (started && tls) {
    SetTlsSettings({folder.file(topupd::kDemoCaFile), false});
    std::string why;
    ctx = ClientContext(&why);
    if (!ctx) std::printf("%s: client context: %s\n", kind, why.c_str());
  }
  if (!started || (tls && !ctx)) {
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    return;
  }

  const long rssBefore = StatusField(server, "VmRSS");
  const long threadsBefore = StatusField(server, "Threads");
  const double tripBefore = RoundTripMs(port, ctx.get());

  const auto start = Clock::now();
  Clock::duration handshaking{};
  std::vector<int> sockets;
  sockets.reserve(static_cast<size_t>(wanted));
  for (int i = 0; i < wanted; ++i) {
    const auto begun = Clock::now();
    bench::FrameClient client(port, ctx.get());
    handshaking += Clock::now() - begun;
    if (!client.ok() || (tls && client.Exchange(150, AsBytes(bench::DemoLogin())).empty())) {
      std::printf("%s: connection %d refused\n", kind, i);
      break;
    }
    sockets.push_back(client.Detach());
  }
  const double openSeconds = Seconds(Clock::now() - start);
  usleep(500 * 1000);  // let the server take up the last ones
  const long rssAfter = StatusField(server, "VmRSS");
  const long threadsAfter = StatusField(server, "Threads");
  const double tripAfter = RoundTripMs(port, ctx.get());

  // Every connection is still open: none readable (no close, no data).
  size_t closed = 0;
  std::vector<pollfd> polls;
  for (int fd : sockets) polls.push_back({fd, POLLIN, 0});
  ::poll(polls.data(), polls.size(), 0);
  for (const pollfd& p : polls) closed += p.revents != 0 ? 1 : 0;

  std::printf("%s idle connections: %zu opened%s in %.2f s, %zu closed by the server\n", kind,
              sockets.size(), tls ? " (handshake and login)" : "", openSeconds, closed);
  if (tls && !sockets.empty()) {
    std::printf("%s handshakes: %.0f per second (one client at a time, connect included)\n", kind,
                double(sockets.size()) / Seconds(handshaking));
  }
  std::printf("%s server memory: %.1f MB before, %.1f MB with them (%.2f KB each)\n", kind,
              rssBefore / 1024.0, rssAfter / 1024.0,
              sockets.empty() ? 0.0 : double(rssAfter - rssBefore) / double(sockets.size()));
  std::printf("%s server threads: %ld before, %ld with them\n", kind, threadsBefore, threadsAfter);
  std::printf("%s round trip of another client: %.3f ms before, %.3f ms with them\n", kind, tripBefore,
              tripAfter);
  std::fflush(stdout);
  for (int fd : sockets) close(fd);
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const int wanted = argc > 1 ? std::atoi(argv[1]) : 10000;
  const std::string only = argc > 2 ? argv[2] : "";
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  if (only != "tls") Pass(wanted, false);
  if (only != "plain") Pass(wanted, true);
  return 0;
}
