/*
 * Converts between the stored day count and calendar parts, ISO-like texts and milliseconds. A
 * DateTime holds days since 1899-12-30 as a double: the integer part counts days and the fraction
 * is the time of day. Before the epoch, the fraction is subtracted, so -1.75 is 1899-12-29 18:00.
 * Parsing goes from text through Scanner and partsToMs to a millisecond total, then
 * fromMilliseconds. Output goes through parts() into format(). Only years 1 to 9999 count as
 * valid.
 */
#include "common/datetime.h"

#include <cmath>
#include <ctime>

namespace marlo {
namespace {

constexpr long long kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // Shifting the year to begin in March puts the leap day last. daysFromCivil(1970, 1, 1) traces
  // to 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

struct Civil {
  long long y;
  unsigned m, d;
};

constexpr Civil civilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<long long>(yoe) + era * 400 + (m <= 2), m, d};
}

// kEpoch is the day count of 1899-12-30 from 1970, a negative number, -25569.
constexpr long long kEpoch = daysFromCivil(1899, 12, 30);
constexpr double kMinDays = static_cast<double>(daysFromCivil(1, 1, 1) - kEpoch);
// kEndDays and kEndMs are exclusive bounds: the first instant of year 10000.
constexpr double kEndDays = static_cast<double>(daysFromCivil(10000, 1, 1) - kEpoch);
constexpr long long kEndMs = (daysFromCivil(10000, 1, 1) - kEpoch) * kMsPerDay;

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

long long floorDiv(long long a, long long b) {
  long long q = a / b;
  // Rounds toward minus infinity: floorDiv(-1, 86'400'000) is -1, not 0.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Milliseconds since 1899-12-30 00:00 of valid parts (msec 0..999); false
// for parts that are no real date and clock time.
bool partsToMs(int y, int mo, int d, int h, int mi, int s, int ms, long long& total) {
  // The day must exist in that month; February 29 is accepted only in leap years.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo)) return false;
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return false;
  const long long day = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) - kEpoch;
  total = day * kMsPerDay + ((h * 60LL + mi) * 60 + s) * 1000 + ms;
  return true;
}

// Two ASCII digits as a number; -1 when either is not a digit.
int twoDigits(const char* p) {
  // A non-digit byte wraps to a large unsigned value and fails the <= 9 test.
  const unsigned a = static_cast<unsigned char>(p[0]) - unsigned{'0'};
  const unsigned b = static_cast<unsigned char>(p[1]) - unsigned{'0'};
  return a <= 9 && b <= 9 ? static_cast<int>(a * 10 + b) : -1;
}

// A cursor over fixed-width digit fields.
struct Scanner {
  const char* p;
  const char* end;

  bool two(int& out) {
    // On a non-digit, p still advances, but the caller gives up on false.
    if (end - p < 2) return false;
    out = twoDigits(p);
    p += 2;
    return out >= 0;
  }
  bool eat(char c) {
    if (p == end || *p != c) return false;
    ++p;
    return true;
  }
  bool atEnd() const { return p == end; }
};

// "hh:nn[:ss[.f...]]" into h, n, s and a rounded millisecond count (0..1000).
bool scanClock(Scanner& sc, int& h, int& n, int& s, int& ms) {
  if (!sc.two(h) || !sc.eat(':') || !sc.two(n)) return false;
  s = 0;
  ms = 0;
  if (!sc.eat(':')) return true;
  if (!sc.two(s)) return false;
  if (!sc.eat('.')) return true;
  long long nanos = 0;
  int count = 0;
  // Digits past the ninth are skipped. The remaining nanoseconds round to the nearest millisecond,
  // so ".9996" gives 1000, carried by the caller.
  for (; sc.p != sc.end && static_cast<unsigned char>(*sc.p) - unsigned{'0'} <= 9; ++sc.p) {
    if (count < 9) {
      nanos = nanos * 10 + (*sc.p - '0');
      ++count;
    }
  }
  if (count == 0) return false;
  for (int k = count; k < 9; ++k) nanos *= 10;
  ms = static_cast<int>((nanos + 500'000) / 1'000'000);
  return true;
}

// The offset is checked for range and then dropped. The result keeps the clock reading as written.
bool scanZone(Scanner& sc) {
  if (sc.eat('Z')) return true;
  if (!sc.eat('+') && !sc.eat('-')) return false;
  int zh = 0, zm = 0;
  if (!sc.two(zh)) return false;
  // The colon is optional, so both "+0100" and "+01:00" are accepted.
  sc.eat(':');
  return sc.two(zm) && zh <= 23 && zm <= 59;
}

// Milliseconds since the epoch of a text of the given form; false when it is
// not one, or not a real date and time of years 1..9999.
bool scanText(std::string_view text, DateTime::Form form, long long& total) {
  Scanner sc{text.data(), text.data() + text.size()};
  // TimeOnly keeps the date 1899-12-30, day 0, so the result is just the fraction of a day.
  int y = 1899, mo = 12, d = 30, h = 0, n = 0, s = 0, ms = 0;
  if (form != DateTime::Form::TimeOnly) {
    int century = 0, year = 0;
    if (!sc.two(century) || !sc.two(year) || !sc.eat('-') || !sc.two(mo) || !sc.eat('-') || !sc.two(d)) return false;
    y = century * 100 + year;
    if (!sc.atEnd()) {
      // A date may stand alone or be followed by 'T' or a space and a clock.
      if (!sc.eat('T') && !sc.eat(' ')) return false;
      if (!scanClock(sc, h, n, s, ms)) return false;
      if (form == DateTime::Form::Zoned && !sc.atEnd() && !scanZone(sc)) return false;
    }
  } else if (!scanClock(sc, h, n, s, ms)) {
    return false;
  }
  if (!sc.atEnd()) return false;
  // The milliseconds are added afterwards because scanClock may yield 1000, which partsToMs
  // refuses.
  if (!partsToMs(y, mo, d, h, n, s, 0, total)) return false;
  total += ms;
  // 9999-12-31 23:59:59.9995 rounds past the end.
  return total < kEndMs;
}

}  // namespace

bool DateTime::isValid() const {
  if (!std::isfinite(days_)) return false;
  const double l = linear();
  return l >= kMinDays && l < kEndDays;
}

// Maps the stored value onto a rising scale. -1.25 (a day back, 06:00) becomes -1 + 0.25 = -0.75.
double DateTime::linear() const {
  const double whole = std::trunc(days_);
  return whole + std::fabs(days_ - whole);
}

DateTime DateTime::fromMilliseconds(long long total) {
  const long long day = floorDiv(total, kMsPerDay);
  const long long rem = total - day * kMsPerDay;
  // Example: -6 hours is day -1 with rem 64'800'000, giving frac 0.75 and the stored value -1.75.
  const double frac = static_cast<double>(rem) / static_cast<double>(kMsPerDay);
  // Before the epoch the fraction is subtracted: the integer part counts back.
  if (total >= 0) return DateTime(static_cast<double>(day) + frac);
  return DateTime(static_cast<double>(day) - frac);
}

std::optional<DateTime> DateTime::fromParts(int year, int month, int day, int hour, int minute,
                                            int second, int msec) {
  long long ms = 0;
  if (!partsToMs(year, month, day, hour, minute, second, msec, ms)) return std::nullopt;
  return fromMilliseconds(ms);
}

DateTime::Parts DateTime::parts() const {
  if (!isValid()) return Parts{};
  const double whole = std::trunc(days_);
  // Rounding the fraction to milliseconds may reach a whole day. The floorDiv below carries that
  // into the date.
  const long long fracMs = std::llround(std::fabs(days_ - whole) * static_cast<double>(kMsPerDay));
  const long long total = static_cast<long long>(whole) * kMsPerDay + fracMs;
  const long long day = floorDiv(total, kMsPerDay);
  long long rem = total - day * kMsPerDay;
  // civilFromDays counts from 1970, so the epoch offset is added back.
  const Civil c = civilFromDays(day + kEpoch);
  Parts p;
  p.year = static_cast<int>(c.y);
  p.month = static_cast<int>(c.m);
  p.day = static_cast<int>(c.d);
  p.msec = static_cast<int>(rem % 1000);
  rem /= 1000;
  p.second = static_cast<int>(rem % 60);
  rem /= 60;
  p.minute = static_cast<int>(rem % 60);
  p.hour = static_cast<int>(rem / 60);
  return p;
}

bool DateTime::read(std::string_view text, Form form, DateTime& out) {
  long long total = 0;
  if (!scanText(text, form, total)) return false;
  out = fromMilliseconds(total);
  return true;
}

namespace {

// Writes exactly width digits, zero-padded, from right to left.
char* digits(char* p, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return p + width;
}

// "YYYY-MM-DD?hh:nn:ss" with the given separator, plus ".mmm" when asked and non-zero.
std::string format(const DateTime::Parts& p, char separator, bool withMsec) {
  // The longest output is 19 characters plus ".mmm", 23 in all.
  char buf[24];
  char* o = digits(buf, p.year, 4);
  *o++ = '-';
  o = digits(o, p.month, 2);
  *o++ = '-';
  o = digits(o, p.day, 2);
  *o++ = separator;
  o = digits(o, p.hour, 2);
  *o++ = ':';
  o = digits(o, p.minute, 2);
  *o++ = ':';
  o = digits(o, p.second, 2);
  if (withMsec && p.msec != 0) {
    *o++ = '.';
    o = digits(o, p.msec, 3);
  }
  return std::string(buf, o);
}

}  // namespace

// Invalid values give an empty text from either form.
std::string DateTime::toIso() const { return isValid() ? format(parts(), 'T', true) : std::string(); }

std::string DateTime::toString() const { return isValid() ? format(parts(), ' ', false) : std::string(); }

DateTime DateTime::now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  // localtime_r breaks the POSIX clock's seconds into local calendar parts.
  localtime_r(&ts.tv_sec, &local);
  long long ms = 0;
  if (!partsToMs(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                 local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(ts.tv_nsec / 1'000'000), ms))
    return DateTime();
  return fromMilliseconds(ms);
}

}  // namespace marlo
