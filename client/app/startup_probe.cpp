/*
 * When the probe variable is set, queues a zero-delay timer that prints the CLOCK_REALTIME time in
 * nanoseconds and ends the process.
 */
#include "client/app/startup_probe.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace marlo {

void ArmStartupProbe() {
  if (qEnvironmentVariableIsEmpty(kStartupProbeVariable)) return;
  QTimer::singleShot(0, [] {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("shown %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    // _exit skips stdio's flushing, so without this the line could be lost.
    std::fflush(stdout);
    ::_exit(0);
  });
}

}  // namespace marlo
