// Demo records dated relative to the start of the demo keep their day, at
// whatever time of day the demo starts: today's stay today (and not in the
// future), yesterday's stay yesterday.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "server/clock.h"

namespace marlo::topupd {
namespace {

// Sets the time zone so that the local time now is the given time of day.
void PretendLocalTime(int hour, int minute) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  const int utcSeconds = utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec;
  int east = (hour * 3600 + minute * 60 - utcSeconds) % 86400;
  if (east > 12 * 3600) east -= 86400;
  if (east < -12 * 3600) east += 86400;
  // POSIX TZ offsets count westwards.
  const int west = -east;
  const int a = west < 0 ? -west : west;
  char tz[32];
  std::snprintf(tz, sizeof tz, "XYZ%c%02d:%02d:%02d", west < 0 ? '-' : '+', a / 3600, a / 60 % 60, a % 60);
  setenv("TZ", tz, 1);
  tzset();
}

TEST(SeedTime, RecordsKeepTheirDayAtAnyHour) {
  const char* saved = std::getenv("TZ");
  const std::string savedTz = saved != nullptr ? saved : "";
  for (const auto& [hour, minute] : {std::pair{0, 10}, {2, 59}, {12, 0}, {21, 30}, {23, 55}}) {
    SCOPED_TRACE(hour * 100 + minute);
    PretendLocalTime(hour, minute);
    const std::string today = LocalDateText();
    const std::string yesterday = LocalTimeText(-86400).substr(0, 10);
    const std::string now = LocalTimeText();
    for (int ago : {0, 1500, 3 * 3600}) {
      EXPECT_EQ(SeedTimeText(-ago).substr(0, 10), today) << ago;
      EXPECT_LE(SeedTimeText(-ago), now) << ago;
    }
    for (int ago : {86400 - 7200, 86400 - 600, 86400}) EXPECT_EQ(SeedTimeText(-ago).substr(0, 10), yesterday) << ago;
    EXPECT_GT(SeedTimeText(2 * 86400), now);
  }
  if (saved != nullptr) setenv("TZ", savedTz.c_str(), 1); else unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace marlo::topupd
