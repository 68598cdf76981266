// Wall-clock times as the database stores them.
#pragma once

#include <cstdint>
#include <string>

namespace marlo::topupd {

// Local time "YYYY-MM-DD hh:mm:ss", offset by the given seconds.
std::string LocalTimeText(int64_t offsetSeconds = 0);
// Like LocalTimeText, but offset from a moment of today kept between 04:00
// and 21:00 local time, and never later than now for a past record: demo
// records dated "an hour ago" stay today and those dated "a day less ten
// minutes ago" stay yesterday whenever the demo starts.
std::string SeedTimeText(int64_t offsetSeconds = 0);
// Local date "YYYY-MM-DD" of today.
std::string LocalDateText();
// Milliseconds since the epoch.
int64_t NowMs();

}  // namespace marlo::topupd
