// Cell values: conversions between the column types, parsing and display
// texts, currency arithmetic and the order sort and filter compare by.
#include "common/dataset_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace marlo {
namespace {

std::optional<std::int64_t> parseInt(std::string_view t) {
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be one number. from_chars takes a leading '-' but not '+' or spaces.
  // Out-of-range input gives an error code, hence nullopt.
  if (ec != std::errc{} || end != t.data() + t.size() || t.empty()) return std::nullopt;
  return v;
}

// The unsigned wrap makes characters below '0' large, so one comparison checks both ends.
bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
std::uint64_t digitOf(char c) { return static_cast<std::uint64_t>(c - '0'); }

// Every power up to 1e15 is an exact double.
constexpr double kExactPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The common case, a decimal without exponent ("-12.25", "3", ".5") of at
// most 15 digits, without the general algorithm: its digits and the power of
// ten are exact doubles, so one division rounds the quotient once, to the
// same double from_chars gives. False (out untouched) for any other text.
bool readShortDecimal(std::string_view t, double& out) {
  const char* p = t.data();
  const char* const end = p + t.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;  // wraps on long texts, which are then refused by count
  std::size_t count = 0, decimals = 0;
  bool point = false;
  for (; p != end; ++p) {
    if (isDigit(*p)) {
      digits = digits * 10 + digitOf(*p);
      ++count;
      decimals += point ? 1 : 0;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // At most 15 digits keeps the value at or below 10^15, below 2^53, so it is exact. decimals
  // never exceeds count, so the table index stays in range. Example "-12.25": 1225 / 1e2 = 12.25,
  // then negated.
  if (count == 0 || count > 15) return false;
  const double v = static_cast<double>(digits) / kExactPowersOf10[decimals];
  out = negative ? -v : v;
  return true;
}

std::optional<double> parseDouble(std::string_view t) {
  double v = 0;
  if (readShortDecimal(t, v)) return v;
  // Exponents, longer texts and anything else readShortDecimal refuses land here. Infinities and
  // NaN are refused.
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc{} || end != t.data() + t.size() || t.empty() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> parseBool(std::string_view t) {
  // The forms ADO and SaveRecordsetXml write come first.
  if (t == "True") return true;
  if (t == "False") return false;
  // "-1" is accepted as true as well as "1".
  if (EqualsNoCase(t, "true") || t == "1" || t == "-1") return true;
  if (EqualsNoCase(t, "false") || t == "0") return false;
  return std::nullopt;
}

// Doubles this far from zero no longer fit an int64 (2^63).
constexpr double kInt64Limit = 9223372036854775808.0;

std::optional<std::int64_t> roundToInt(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  // std::round rounds halves away from zero. -2^63 still fits; +2^63 does not.
  const double r = std::round(v);
  if (r >= kInt64Limit || r < -kInt64Limit) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

std::string floatText(double v) {
  // 15 significant digits, as the desktop platform shows floats (0.1+0.2 is
  // "0.3"); to_chars does not depend on the C locale a Qt program sets.
  char buf[64];
  // At most 15 significant digits are written. general picks fixed or exponent form, whichever is
  // shorter.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  // Only ASCII letters fold; other bytes must match exactly.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

const char* FieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Integer: return "Integer";
    case FieldType::Float: return "Float";
    case FieldType::Currency: return "Currency";
    case FieldType::Boolean: return "Boolean";
    case FieldType::Text: return "Text";
    case FieldType::DateTime: return "DateTime";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

std::optional<Currency> Currency::fromDouble(double value) {
  // For example, 1.23456 becomes 12345.6, which rounds to 12346 units, i.e. 1.2346.
  const auto units = roundToInt(value * kScale);
  if (!units) return std::nullopt;
  return Currency{*units};
}

// Example "-12.34567": whole 12, kept digits 3456, fifth digit 6 rounds up. magnitude = 12*10000 +
// 3456 + 1 = 123457, so units = -123457.
bool Currency::read(std::string_view text, Currency& out) {
  // Exact decimal first, so that "0.1" is 1000 units and not a rounded double.
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  const char* const wholeBegin = p;
  std::uint64_t whole = 0;
  // Any whole part above this cannot fit in int64 units. Stopping here also keeps whole*10 far
  // from uint64 overflow.
  constexpr std::uint64_t kMaxWhole = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) / kScale + 1;
  for (; p != end && isDigit(*p); ++p) {
    whole = whole * 10 + digitOf(*p);
    if (whole > kMaxWhole) return false;
  }
  const auto wholeDigits = static_cast<std::size_t>(p - wholeBegin);
  // Four decimals are kept, the fifth rounds half away from zero.
  std::uint64_t frac = 0;
  std::size_t fracDigits = 0;
  bool roundUp = false;
  if (p != end && *p == '.') {
    const char* const fracBegin = ++p;
    while (p != end && isDigit(*p)) ++p;
    fracDigits = static_cast<std::size_t>(p - fracBegin);
    constexpr std::uint64_t kPadding[] = {10'000, 1'000, 100, 10, 1};
    const std::size_t kept = std::min<std::size_t>(fracDigits, 4);
    for (std::size_t k = 0; k < kept; ++k) frac = frac * 10 + digitOf(fracBegin[k]);
    // The kept digits are scaled to four places: ".5" gives 5 * 1000 = 5000, ".0001" gives 1 * 1 =
    // 1.
    frac *= kPadding[kept];
    roundUp = fracDigits > 4 && fracBegin[4] >= '5';
  }
  // Unread characters (an exponent, spaces, a second point) or no digits at all ("-", ".") fall
  // back to parsing a double. There "-" and "." are still refused.
  if (p != end || wholeDigits + fracDigits == 0) {
    // "1E+3" and the like: go through a double, still refusing garbage.
    const auto d = parseDouble(text);
    if (!d) return false;
    const auto c = fromDouble(*d);
    if (!c) return false;
    out = *c;
    return true;
  }
  // With whole capped at kMaxWhole, this sum stays below 2^64.
  const std::uint64_t magnitude = whole * static_cast<std::uint64_t>(kScale) + frac + (roundUp ? 1 : 0);
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // A negative amount may reach one past int64 max, which is int64 min.
  if (magnitude > kMax + (negative ? 1 : 0)) return false;
  if (negative)
    out.units = magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
  else
    out.units = static_cast<std::int64_t>(magnitude);
  return true;
}

std::string Currency::toString() const {
  const bool negative = units < 0;
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(units + 1)) + 1 : static_cast<std::uint64_t>(units);
  char buf[32];
  char* p = buf;
  if (negative) *p++ = '-';
  p = std::to_chars(p, buf + sizeof buf, magnitude / kScale).ptr;
  if (auto frac = static_cast<unsigned>(magnitude % kScale); frac != 0) {
    *p++ = '.';
    // Up to four fractional digits are printed, stopping after the last non-zero one. For frac 50:
    // 0, 0, 5 gives ".005". For frac 5000, "5" alone.
    for (unsigned div = 1000; frac != 0; div /= 10) {
      *p++ = static_cast<char>('0' + frac / div);
      frac %= div;
    }
  }
  return std::string(buf, p);
}

// Each case writes the cell only after a successful parse, so failure leaves it unchanged.
bool ParseValueInto(std::string_view text, FieldType to, Value& cell) {
  switch (to) {
    case FieldType::Integer:
      if (auto v = parseInt(text)) return cell.emplace<std::int64_t>(*v), true;
      return false;
    case FieldType::Float:
      if (auto v = parseDouble(text)) return cell.emplace<double>(*v), true;
      return false;
    case FieldType::Currency:
      if (Currency c; Currency::read(text, c)) return cell.emplace<Currency>(c), true;
      return false;
    case FieldType::Boolean:
      if (auto v = parseBool(text)) return cell.emplace<bool>(*v), true;
      return false;
    case FieldType::Text:
      // Built in the cell itself: short texts then cost one copy of their bytes.
      cell.emplace<std::string>(text);
      return true;
    case FieldType::DateTime:
      if (DateTime d; DateTime::read(text, DateTime::Form::Plain, d)) return cell.emplace<DateTime>(d), true;
      return false;
  }
  return false;
}

std::optional<Value> ParseValue(std::string_view text, FieldType to) {
  Value v;
  if (!ParseValueInto(text, to, v)) return std::nullopt;
  return v;
}

std::optional<Value> ConvertValue(const Value& value, FieldType to) {
  // The checks run in order: NULL, then text parsed as the target, then anything to Text by its
  // display form, then same type, then the number line.
  if (IsNull(value)) return Value{};
  if (const auto* text = std::get_if<std::string>(&value)) return ParseValue(*text, to);
  if (to == FieldType::Text) return Value{DisplayText(value)};
  // Alternative index = type + 1, so this checks for the same type.
  if (value.index() == static_cast<std::size_t>(to) + 1) {
    // Same type: only refuse what the column could not hold.
    if (const auto* d = std::get_if<double>(&value); d && !std::isfinite(*d)) return std::nullopt;
    if (const auto* dt = std::get_if<DateTime>(&value); dt && !dt->isValid()) return std::nullopt;
    return value;
  }
  // Numbers and booleans as one number line; a date-time only from a day count.
  std::optional<double> number;
  std::optional<std::int64_t> whole;
  std::optional<Currency> money;
  if (const auto* i = std::get_if<std::int64_t>(&value)) {
    whole = *i;
    number = static_cast<double>(*i);
  } else if (const auto* d = std::get_if<double>(&value)) {
    if (!std::isfinite(*d)) return std::nullopt;
    number = *d;
  } else if (const auto* c = std::get_if<Currency>(&value)) {
    money = *c;
    number = c->toDouble();
  } else if (const auto* b = std::get_if<bool>(&value)) {
    whole = *b ? 1 : 0;
    number = *b ? 1.0 : 0.0;
  } else if (const auto* dt = std::get_if<DateTime>(&value)) {
    // A date-time converts only to Float, as its day count. Every other target is refused.
    if (to == FieldType::Float) return Value{dt->days()};
    return std::nullopt;
  }
  switch (to) {
    case FieldType::Integer:
      // Booleans arrive here as 0 or 1.
      if (whole) return Value{*whole};
      if (money) {
        const std::int64_t u = money->units;
        // C++ division truncates, so r takes the sign of u. Halves round away from zero: 2.5
        // (25000 units) gives q 2, r 5000, so 3; -2.5 gives -3.
        const std::int64_t q = u / Currency::kScale, r = u % Currency::kScale;
        return Value{q + (r >= Currency::kScale / 2 ? 1 : (r <= -Currency::kScale / 2 ? -1 : 0))};
      }
      if (auto r = roundToInt(*number)) return Value{*r};
      return std::nullopt;
    case FieldType::Float: return Value{*number};
    case FieldType::Currency:
      if (whole) {
        // The whole number must still fit once multiplied by kScale.
        if (*whole > std::numeric_limits<std::int64_t>::max() / Currency::kScale ||
            *whole < std::numeric_limits<std::int64_t>::min() / Currency::kScale)
          return std::nullopt;
        return Value{Currency{*whole * Currency::kScale}};
      }
      if (auto c = Currency::fromDouble(*number)) return Value{*c};
      return std::nullopt;
    // Currency tests its units directly, so no double rounding can make a tiny amount false.
    case FieldType::Boolean: return Value{money ? money->units != 0 : *number != 0.0};
    case FieldType::DateTime: {
      // The number is read as a day count, so true becomes day 1.0.
      const DateTime dt(*number);
      if (!dt.isValid()) return std::nullopt;
      return Value{dt};
    }
    case FieldType::Text: break;  // handled above
  }
  return std::nullopt;
}

std::string DisplayText(const Value& value) {
  // Cases follow the alternative order: Integer, Float, Currency, Boolean, Text, DateTime. NULL
  // falls to the default.
  switch (value.index()) {
    case 1: return std::to_string(std::get<1>(value));
    case 2: return floatText(std::get<2>(value));
    case 3: return std::get<3>(value).toString();
    case 4: return std::get<4>(value) ? "True" : "False";
    case 5: return std::get<5>(value);
    case 6: return std::get<6>(value).toString();
    default: return {};
  }
}

int CompareValues(const Value& a, const Value& b) {
  // Cells of different types order by type index. An Integer 5 sorts before a Float 3.0.
  if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;  // NULL (index 0) first
  const auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (a.index()) {
    case 1: return order(std::get<1>(a), std::get<1>(b));
    case 2: return order(std::get<2>(a), std::get<2>(b));
    case 3: return order(std::get<3>(a).units, std::get<3>(b).units);
    case 4: return order(std::get<4>(a), std::get<4>(b));
    case 5: {
      // std::string::compare orders bytes, so case matters: "B" sorts before "a".
      const int c = std::get<5>(a).compare(std::get<5>(b));
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // linear() turns the stored day count into a scale that grows with time, including before the
    // epoch.
    case 6: return order(std::get<6>(a).linear(), std::get<6>(b).linear());
    default: return 0;
  }
}

}  // namespace marlo
