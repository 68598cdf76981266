// Wall-clock times as the database stores them.
#pragma once

#include <cstdint>
#include <string>

namespace marlo::topupd {

// Local time "YYYY-MM-DD hh:mm:ss", offset by the given seconds.
std::string LocalTimeText(int64_t offsetSeconds = 0);
// Local date "YYYY-MM-DD" of today.
std::string LocalDateText();
// Milliseconds since the epoch.
int64_t NowMs();

}  // namespace marlo::topupd
