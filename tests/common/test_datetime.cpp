/*
 * Checks DateTime against the day-count convention used on the wire. In that convention a double's
 * integer part counts days from 1899-12-30, and its fraction, taken by absolute value when
 * negative, gives the time of day. Values are built from parts, from text and from raw day counts,
 * and each path is checked against the others, so a change to any one must keep these round trips
 * intact. Ordering, range limits, formatting of invalid values and the local-time reading of now()
 * are checked last.
 */
#include "common/datetime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace marlo {
namespace {

// One calendar instant in three forms: its parts, its day count and the text toString() must
// print. Parsing that text must give back the same day count.
struct Known {
  int y, mo, d, h, mi, s, ms;
  double days;
  const char* text;
};

// Day counts as the wire records carry them, including the backwards-counting
// days before 1899-12-30.
TEST(DateTime, DayCountsMatchTheOleConvention) {
  // Worked values: 1900-01-01 is two days after day 0, so 2.0. Three quarters of a day is 18:00,
  // giving 45351.75 for 2024-02-29 18:00. The first and last rows are the two ends of the valid
  // range.
  const Known cases[] = {
      {1899, 12, 30, 0, 0, 0, 0, 0.0, "1899-12-30 00:00:00"},
      {1899, 12, 30, 6, 0, 0, 0, 0.25, "1899-12-30 06:00:00"},
      {1899, 12, 29, 6, 0, 0, 0, -1.25, "1899-12-29 06:00:00"},
      {1900, 1, 1, 0, 0, 0, 0, 2.0, "1900-01-01 00:00:00"},
      {2000, 1, 1, 0, 0, 0, 0, 36526.0, "2000-01-01 00:00:00"},
      {2024, 2, 29, 18, 0, 0, 0, 45351.75, "2024-02-29 18:00:00"},
      {2024, 3, 1, 12, 0, 0, 0, 45352.5, "2024-03-01 12:00:00"},
      {1, 1, 1, 0, 0, 0, 0, -693593.0, "0001-01-01 00:00:00"},
      {9999, 12, 31, 0, 0, 0, 0, 2958465.0, "9999-12-31 00:00:00"},
  };
  for (const Known& k : cases) {
    SCOPED_TRACE(k.text);
    const auto dt = DateTime::fromParts(k.y, k.mo, k.d, k.h, k.mi, k.s, k.ms);
    ASSERT_TRUE(dt.has_value());
    EXPECT_DOUBLE_EQ(dt->days(), k.days);
    EXPECT_EQ(dt->toString(), k.text);
    // Reading parts back from the raw count checks the reverse mapping. In the negative case,
    // -1.25 is day -1 plus a quarter day, not day -2 plus three quarters.
    const DateTime::Parts p = DateTime(k.days).parts();
    EXPECT_EQ(p.year, k.y);
    EXPECT_EQ(p.month, k.mo);
    EXPECT_EQ(p.day, k.d);
    EXPECT_EQ(p.hour, k.h);
    EXPECT_EQ(DateTime::parse(k.text)->days(), k.days);
  }
}

// Before day 0, numeric order of the raw counts is not time order, so comparison cannot be a plain
// comparison of the doubles.
TEST(DateTime, OrderFollowsTimeAcrossTheEpoch) {
  // -1.0 is 1899-12-29 00:00, earlier than -1.25 (06:00 the same day).
  EXPECT_LT(DateTime(-1.0), DateTime(-1.25));
  EXPECT_LT(DateTime(-1.25), DateTime(0.0));
  // -2.5 is 12:00 on 1899-12-28, which is earlier than any time on 1899-12-29.
  EXPECT_LT(DateTime(-2.5), DateTime(-1.0));
  EXPECT_EQ(DateTime(-0.5), DateTime(0.5));  // both mean 12:00 on day 0
}

// Each accepted text is checked by its ISO form and by a round trip through fromIso. A fraction
// finer than milliseconds is rounded, which can carry into the next year.
TEST(DateTime, ParsesTheAcceptedFormsAndRefusesTheRest) {
  const std::pair<const char*, const char*> good[] = {
      {"2024-05-01", "2024-05-01T00:00:00"},
      {"2024-05-01 08:09:10", "2024-05-01T08:09:10"},
      {"2024-05-01T08:09:10", "2024-05-01T08:09:10"},
      {"2024-05-01T08:09", "2024-05-01T08:09:00"},
      {"2024-05-01T08:09:10.5", "2024-05-01T08:09:10.500"},
      {"2024-05-01T08:09:10.123456789", "2024-05-01T08:09:10.123"},
      {"2024-12-31T23:59:59.9996", "2025-01-01T00:00:00"},  // rounds to the millisecond
  };
  for (const auto& [text, iso] : good) {
    SCOPED_TRACE(text);
    const auto dt = DateTime::parse(text);
    ASSERT_TRUE(dt.has_value());
    EXPECT_EQ(dt->toIso(), iso);
    EXPECT_EQ(DateTime::fromIso(dt->toIso())->days(), dt->days());
  }
  // Refusals include 2023-02-29, since 2023 is not a leap year, and year 0000, which lies before
  // the first valid day. 9999-12-31 23:59:59.9996 is refused because rounding would carry it past
  // the last valid day. Single-digit months, stray spaces, a trailing dot and a zone suffix are
  // not accepted by parse().
  const char* bad[] = {"",
                       "2024-02-30",
                       "2023-02-29",
                       "2024-13-01",
                       "2024-00-10",
                       "2024-5-01",
                       "24-05-01",
                       "0000-01-01",
                       "2024-05-01 24:00:00",
                       "2024-05-01 12:60:00",
                       "2024-05-01 12:00:60",
                       "2024-05-01X12:00:00",
                       "2024-05-01 ",
                       " 2024-05-01",
                       "2024-05-01T12:00:00.",
                       "2024-05-01T12:00:00Z",
                       "9999-12-31T23:59:59.9996",
                       "abcd-ef-gh"};
  for (const char* text : bad) EXPECT_FALSE(DateTime::parse(text).has_value()) << text;
}

// fromIso accepts Z or a +hh:mm offset and keeps the wall-clock time as written rather than
// converting it. An offset past 24 hours, or one without minutes, is refused. parseTime returns a
// fraction of a day: 13:30 is 13.5 of 24 hours.
TEST(DateTime, IsoFormTakesAndDropsAZone) {
  EXPECT_EQ(DateTime::fromIso("2024-05-01T08:00:00+08:00")->toString(), "2024-05-01 08:00:00");
  EXPECT_EQ(DateTime::fromIso("2024-05-01T08:00:00Z")->toString(), "2024-05-01 08:00:00");
  EXPECT_FALSE(DateTime::fromIso("2024-05-01T08:00:00+25:00").has_value());
  EXPECT_FALSE(DateTime::fromIso("2024-05-01T08:00:00+08").has_value());
  EXPECT_EQ(DateTime::parseTime("13:30:00")->days(), 13.5 / 24);
  EXPECT_FALSE(DateTime::parseTime("25:00:00").has_value());
}

// 3e6 lies past 2958465 (9999-12-31) and -7e5 lies before -693593 (0001-01-01), so both are out of
// range. An infinite count formats to an empty string.
TEST(DateTime, InvalidValuesAreNotFormatted) {
  EXPECT_FALSE(DateTime(3e6).isValid());
  EXPECT_FALSE(DateTime(-7e5).isValid());
  EXPECT_EQ(DateTime(1.0 / 0.0).toIso(), "");
}

TEST(DateTime, NowIsLocalTime) {
  const auto local = [] {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // A leap second gives tm_sec 60, which fromParts would refuse, so it is clamped to 59.
    return *DateTime::fromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                tm.tm_sec > 59 ? 59 : tm.tm_sec);
  };
  const DateTime before = local();
  const DateTime now = DateTime::now();
  const DateTime after = local();
  EXPECT_LE(before.linear(), now.linear());
  // The bracketing readings carry whole seconds only, while now() may carry milliseconds, so one
  // second is allowed past the later reading.
  EXPECT_LT(now.linear(), after.linear() + 1.0 / 86400);
}

}  // namespace
}  // namespace marlo
