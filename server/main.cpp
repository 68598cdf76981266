// topupd: the reference server of the top-up network.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "server/log.h"
#include "server/options.h"
#include "server/publish_update.h"
#include "server/server.h"

int main(int argc, char** argv) {
  using namespace marlo::topupd;
  std::string error;
  // A parse failure prints the reason and the usage text to stderr and exits with status 2;
  // publish and start-up failures use status 1.
  const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!options) {
    std::fprintf(stderr, "topupd: %s\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  // With a publish directory set, the process only publishes an update and exits, and the server
  // is never started. Lines about what was left out go to stdout even when publishing fails.
  if (!options->publishDir.empty()) {
    std::string summary;
    std::vector<std::string> leftOut;
    const bool published = PublishUpdate(*options, &summary, &leftOut, &error);
    for (const std::string& line : leftOut) std::printf("topupd: %s\n", line.c_str());
    if (!published) {
      std::fprintf(stderr, "topupd: %s\n", error.c_str());
      return 1;
    }
    std::printf("topupd: %s\n", summary.c_str());
    return 0;
  }

  // Every thread inherits this mask; only the wait below takes the signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // With SIGPIPE ignored, writing to a peer that has gone returns an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  auto server = Server::Start(*options, &error);
  if (!server) {
    std::fprintf(stderr, "topupd: %s\n", error.c_str());
    return 1;
  }
  // The ready line goes to stdout and is flushed at once, so a process reading the output learns
  // the three ports as soon as the server has started.
  std::printf("topupd ready main=%d message=%d update=%d\n", server->MainPort(),
              server->MessagePort(), server->UpdatePort());
  std::fflush(stdout);
  LogLine("listening on " + options->bindAddress + " main=" + std::to_string(server->MainPort()) +
          " message=" + std::to_string(server->MessagePort()) +
          " update=" + std::to_string(server->UpdatePort()) + " database=" + options->dbPath);

  int signal = 0;
  // Blocks until SIGTERM or SIGINT arrives. Only these two are in the set, so any value other than
  // SIGINT is logged as SIGTERM.
  sigwait(&stopSignals, &signal);
  LogLine(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
  server->Stop();
  LogLine("stopped");
  return 0;
}
