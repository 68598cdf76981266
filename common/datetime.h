// A date and time held the way the wire records and ADO hold it: a day count
// since 1899-12-30, the fraction being the time of day (the OLE / Delphi
// TDateTime convention). Before 1899-12-30 the convention is not linear: the
// integer part counts days backwards and the fraction is still the time of day
// (-1.25 is 1899-12-29 06:00), so comparisons go through linear().
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marlo {

class DateTime {
 public:
  struct Parts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, msec = 0;
  };

  constexpr DateTime() = default;
  // Takes the day count as it comes off the wire; not validated (see isValid()).
  explicit constexpr DateTime(double oleDays) : days_(oleDays) {}

  double days() const { return days_; }
  // Years 1..9999 and a finite value, as the desktop platform allows.
  bool isValid() const;

  // nullopt for anything that is not a real calendar date and clock time.
  static std::optional<DateTime> fromParts(int year, int month, int day, int hour = 0,
                                           int minute = 0, int second = 0, int msec = 0);
  Parts parts() const;  // rounded to the millisecond

  // The texts parse(), fromIso() and parseTime() take.
  enum class Form : std::uint8_t { Plain, Zoned, TimeOnly };
  // For loaders that fill a value in place: false (out unchanged) when the
  // text is not of the form or not a real date and time.
  static bool read(std::string_view text, Form form, DateTime& out);

  // "YYYY-MM-DD", "YYYY-MM-DD hh:nn:ss" or "YYYY-MM-DDThh:nn:ss", seconds
  // optionally followed by a fraction ".f..." (rounded to the millisecond).
  static std::optional<DateTime> parse(std::string_view text) { return readAs(text, Form::Plain); }
  // As parse(), also taking a zone suffix ("Z", "+08:00") as written by
  // dateTime.tz columns; the wall-clock time is kept and the zone dropped,
  // because the rest of the system works in local time only.
  static std::optional<DateTime> fromIso(std::string_view text) { return readAs(text, Form::Zoned); }
  // "hh:nn:ss[.f...]" alone: a time on day 0, as a time-only column holds it.
  static std::optional<DateTime> parseTime(std::string_view text) { return readAs(text, Form::TimeOnly); }

  std::string toIso() const;     // "YYYY-MM-DDThh:nn:ss", plus ".mmm" when there are milliseconds
  std::string toString() const;  // "YYYY-MM-DD hh:nn:ss"

  static DateTime now();  // local time, to the millisecond

  // Days as a straight line through the epoch, so that earlier is smaller.
  double linear() const;

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.linear() == b.linear(); }
  friend std::partial_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a.linear() <=> b.linear();
  }

 private:
  static DateTime fromMilliseconds(long long msSinceEpoch);
  static std::optional<DateTime> readAs(std::string_view text, Form form) {
    DateTime d;
    if (!read(text, form, d)) return std::nullopt;
    return d;
  }
  double days_ = 0.0;
};

}  // namespace marlo
