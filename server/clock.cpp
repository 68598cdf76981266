/*
 * Produces local wall-clock texts in the forms the database stores, plus epoch milliseconds. Each
 * text comes from time(nullptr) through localtime_r and strftime. SeedTimeText reshapes its moment
 * first and then formats it through LocalTimeText.
 */
#include "server/clock.h"

#include <algorithm>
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

std::string SeedTimeText(int64_t offsetSeconds) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // Moves the base moment into 04:00..21:00 of today. At 02:30 the shift is +1.5 h to 04:00, and
  // at 22:00 it is -1 h to 21:00.
  const int secondsOfDay = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  constexpr int kEarliest = 4 * 3600;
  constexpr int kLatest = 21 * 3600;
  int64_t shift = 0;
  if (secondsOfDay < kEarliest) shift = kEarliest - secondsOfDay;
  if (secondsOfDay > kLatest) shift = kLatest - secondsOfDay;
  std::time_t t = now + shift + offsetSeconds;
  if (offsetSeconds <= 0 && t > now) {
    // A past record that the shift put after the present: at the start of its
    // day, or now if that day is today.
    localtime_r(&t, &tm);
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    // A tm_isdst of -1 lets mktime decide daylight saving for that midnight.
    tm.tm_isdst = -1;
    t = std::max(std::mktime(&tm), now);
  }
  // LocalTimeText reads the clock again and adds t - now, so the shift and clamp carry over as an
  // offset.
  return LocalTimeText(static_cast<int64_t>(t - now));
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
