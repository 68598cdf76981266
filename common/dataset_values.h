// Cell values of a DataSet: the column types, money as ADO holds it, the
// nullable cell and the conversions, texts and order every layer shares.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/datetime.h"

namespace marlo {

enum class FieldType : std::uint8_t { Integer, Float, Currency, Boolean, Text, DateTime };

const char* FieldTypeName(FieldType type);

// Money as ADO's currency holds it: an exact count of ten-thousandths.
struct Currency {
  static constexpr std::int64_t kScale = 10'000;
  std::int64_t units = 0;

  // Rounded to the nearest ten-thousandth; nullopt when not finite or out of range.
  static std::optional<Currency> fromDouble(double value);
  // "-12.5", "3", "0.0001"; more than four decimals are rounded, exponent forms accepted.
  static std::optional<Currency> parse(std::string_view text) {
    Currency c;
    if (!read(text, c)) return std::nullopt;
    return c;
  }
  // The same for loaders that fill a value in place: false leaves out as it was.
  static bool read(std::string_view text, Currency& out);
  double toDouble() const { return static_cast<double>(units) / kScale; }
  std::string toString() const;  // shortest exact form: "-50", "12.5", "0.0001"

  friend auto operator<=>(const Currency&, const Currency&) = default;
};

// One cell. The alternative index follows FieldType (index = type + 1); an
// empty variant is NULL.
using Value = std::variant<std::monostate, std::int64_t, double, Currency, bool, std::string, DateTime>;

inline bool IsNull(const Value& v) { return v.index() == 0; }

// Field names compare as ADO compares them: ASCII letters without regard to case.
bool EqualsNoCase(std::string_view a, std::string_view b);

// The value converted to a column type, as an assignment converts it; nullopt
// when it does not convert (text that is no number, a fraction out of range...).
// NULL stays NULL.
std::optional<Value> ConvertValue(const Value& value, FieldType to);
// A text converted to a column type (the inverse of DisplayText for every type
// but Float, whose text keeps only 15 significant digits).
std::optional<Value> ParseValue(std::string_view text, FieldType to);
// The same into an existing cell, for loaders; false leaves the cell as it was.
bool ParseValueInto(std::string_view text, FieldType to, Value& cell);
// The value as a grid shows it; NULL is "".
std::string DisplayText(const Value& value);
// -1, 0 or 1 in the order sort uses: NULL first, then by value (cells of
// different types by their type).
int CompareValues(const Value& a, const Value& b);

}  // namespace marlo
