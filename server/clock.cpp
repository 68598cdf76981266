#include "server/clock.h"

#include <chrono>
#include <ctime>

namespace marlo::topupd {

namespace {

std::tm LocalTm(int64_t offsetSeconds) {
  const std::time_t t = std::time(nullptr) + offsetSeconds;
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

std::string LocalTimeText(int64_t offsetSeconds) {
  const std::tm tm = LocalTm(offsetSeconds);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

std::string LocalDateText() {
  const std::tm tm = LocalTm(0);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace marlo::topupd
