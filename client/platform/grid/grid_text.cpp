/*
 * Turns data-set cell values into the texts a grid shows. parseFormat splits a display format into
 * the text before its digit pattern, that pattern's digit rules and the text after it. toDecimal
 * turns an integer, currency or double into an exact sign, whole part and fraction, and
 * formatDecimal rounds and pads that by the pattern. FormatNumber joins these and falls back to
 * plain text. ColumnCellText adds the key-list lookup, and FooterTextOf formats counts and sums
 * the same way.
 */
#include "client/platform/grid/grid_text.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "common/dataset.h"

namespace marlo {
namespace {

// A format split into the text before the digit pattern, the pattern's
// properties and the text after it.
struct NumberFormat {
  // The text before the first '0' or '#', kept as written.
  QString prefix;
  // The text after the last '0' or '#', kept as written.
  QString suffix;
  int minIntegerDigits = 0;  // '0's before the point
  int minDecimals = 0;       // '0's after the point
  int maxDecimals = 0;       // '0's and '#'s after the point
  bool grouping = false;     // a ',' in the integer part
};

bool isDigitPlaceholder(QChar c) { return c == u'0' || c == u'#'; }

// The pattern runs from the first to the last '0' or '#'. So "合计：0.00" keeps "合计：" as prefix, and
// a '.' or ',' outside that span is plain text. A format with no placeholder is all prefix, with
// zero digits on both sides. Example: "#,##0.0#" gives grouping, one integer digit, one required
// and two allowed decimals.
NumberFormat parseFormat(const QString& format) {
  NumberFormat f;
  qsizetype first = -1;
  qsizetype last = -1;
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (!isDigitPlaceholder(format[i])) continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0) {
    f.prefix = format;
    return f;
  }
  f.prefix = format.left(first);
  f.suffix = format.mid(last + 1);
  bool afterPoint = false;
  for (qsizetype i = first; i <= last; ++i) {
    const QChar c = format[i];
    if (c == u'.') {
      afterPoint = true;
    } else if (c == u',') {
      // A ',' after the point is ignored.
      if (!afterPoint) f.grouping = true;
    } else if (afterPoint && isDigitPlaceholder(c)) {
      ++f.maxDecimals;
      // The required decimals reach the last '0' after the point, so "0.#0" requires two decimals
      // although a '#' comes first.
      if (c == u'0') f.minDecimals = f.maxDecimals;
    } else if (c == u'0') {
      ++f.minIntegerDigits;
    }
  }
  return f;
}

// A number as sign, whole part and ten-thousandths: exact for every
// integer and currency value, and for doubles within the currency range.
struct Decimal {
  bool negative = false;
  std::uint64_t whole = 0;
  std::uint32_t frac = 0;  // 1/10,000
};

// Negates in unsigned arithmetic, so the most negative int64 gives 2^63 instead of overflowing.
std::uint64_t magnitude(std::int64_t v) {
  return v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
}

// Integers convert directly, whatever their size. Currency and doubles go through Currency units,
// split into whole = units / kScale and frac = units % kScale. A double that Currency::fromDouble
// cannot hold gives nullopt.
std::optional<Decimal> toDecimal(const Value& value) {
  std::optional<Currency> money;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return Decimal{*i < 0, magnitude(*i), 0};
  if (const auto* c = std::get_if<Currency>(&value)) money = *c;
  if (const auto* d = std::get_if<double>(&value)) money = Currency::fromDouble(*d);
  if (!money) return std::nullopt;
  const std::uint64_t units = magnitude(money->units);
  return Decimal{money->units < 0, units / Currency::kScale, static_cast<std::uint32_t>(units % Currency::kScale)};
}

// Puts a comma before each digit whose remaining count is a multiple of three: "1234567" becomes
// "1,234,567". The input holds digits only, because the sign is added afterwards.
QString groupThousands(const QString& digits) {
  QString out;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += u',';
    out += digits[i];
  }
  return out;
}

QString formatDecimal(const NumberFormat& f, Decimal d) {
  constexpr int kDigits = 4;  // of the fraction held
  QString fraction;
  if (f.maxDecimals < kDigits) {
    std::uint32_t div = 1;
    for (int i = f.maxDecimals; i < kDigits; ++i) div *= 10;
    std::uint32_t q = d.frac / div;
    // Rounding works on the magnitude, so it is half away from zero for negatives too. Example
    // with two decimals: frac 9950 gives div 100, q 99 and remainder 50; 50*2 >= 100 makes q 100.
    if ((d.frac % div) * 2 >= div) ++q;  // half away from zero
    // A fraction rounded up to a whole one carries into the integer part. Continuing the example,
    // 100*100 reaches the scale, so 1.995 shows as "2.00".
    if (q * div >= static_cast<std::uint32_t>(Currency::kScale)) {
      ++d.whole;
      q = 0;
    }
    // Pads q with leading zeros to the allowed width. With no decimals allowed, the fraction stays
    // empty.
    if (f.maxDecimals > 0) fraction = QStringLiteral("%1").arg(q, f.maxDecimals, 10, QChar(u'0'));
  } else {
    // More decimals than held: the four held digits, then zeros.
    fraction = QStringLiteral("%1").arg(d.frac, kDigits, 10, QChar(u'0'));
    fraction += QString(f.maxDecimals - kDigits, u'0');
  }
  while (fraction.size() > f.minDecimals && fraction.endsWith(u'0')) fraction.chop(1);

  // A zero whole part with no required integer digit leaves the integer empty, so "#.00" shows 0.5
  // as ".50".
  QString integer = d.whole == 0 && f.minIntegerDigits == 0 ? QString() : QString::number(d.whole);
  if (integer.size() < f.minIntegerDigits) integer.prepend(QString(f.minIntegerDigits - integer.size(), u'0'));
  if (f.grouping) integer = groupThousands(integer);

  // A negative value that rounds to all zeros loses its sign. Example: -0.004 under "0.00" gives
  // frac 40, q 0, so it shows "0.00".
  const bool zero = d.whole == 0 && fraction.count(u'0') == fraction.size();
  QString out = d.negative && !zero ? QStringLiteral("-") : QString();
  out += integer;
  if (!fraction.isEmpty()) out += u'.' + fraction;
  return out;
}

QString plainText(const Value& value) { return QString::fromStdString(DisplayText(value)); }

// The whole number a key list compares, from any cell that holds one.
std::optional<long long> keyOf(const Value& value) {
  const std::string text = DisplayText(value);
  long long key = 0;
  const char* end = text.data() + text.size();
  // The whole display text must parse as a long long with nothing left over. So "12.0", " 12",
  // "+12" and an empty text give no key.
  const auto [ptr, ec] = std::from_chars(text.data(), end, key);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return key;
}

// Integers and currency add up exactly in currency units, doubles separately. Any double in the
// column makes the result a double of both totals; otherwise it is a Currency. No rows give
// Currency zero.
Value columnSum(const DataSet& data, int field) {
  std::int64_t units = 0;
  double floats = 0;
  bool anyFloat = false;
  for (int row = 0, n = data.recordCount(); row < n; ++row) {
    const Value& cell = data.cell(row, field);
    if (const auto* i = std::get_if<std::int64_t>(&cell)) units += *i * Currency::kScale;
    if (const auto* c = std::get_if<Currency>(&cell)) units += c->units;
    if (const auto* d = std::get_if<double>(&cell)) {
      floats += *d;
      anyFloat = true;
    }
  }
  if (anyFloat) return Value{floats + static_cast<double>(units) / Currency::kScale};
  return Value{Currency{units}};
}

}  // namespace

QString FormatNumber(const QString& format, const Value& value) {
  // Only variant alternatives 1 to 3 go through the format; an empty format or any other value
  // gives the plain text.
  if (format.isEmpty() || value.index() < 1 || value.index() > 3) return plainText(value);
  const NumberFormat f = parseFormat(format);
  if (const auto d = toDecimal(value)) return f.prefix + formatDecimal(f, *d) + f.suffix;
  // Beyond the exact range (or not finite): the double's own rounding.
  return f.prefix + QString::number(std::get<double>(value), 'f', f.maxDecimals) + f.suffix;
}

QString ColumnCellText(const GridColumn& column, const Value& value) {
  if (IsNull(value)) return {};
  // Ranges are tried in order with both bounds inclusive, and the first match wins. A value
  // outside every range, or one with no integer key, shows its plain text and never passes through
  // displayFormat.
  if (!column.keyList.empty()) {
    if (const auto key = keyOf(value)) {
      for (const GridKeyRange& range : column.keyList)
        if (*key >= range.first && *key <= range.last) return range.text;
    }
    return plainText(value);
  }
  return FormatNumber(column.displayFormat, value);
}

QString FooterTextOf(const GridColumn& column, const DataSet* data, int field) {
  const bool open = data != nullptr && data->active();
  switch (column.footer) {
    case GridFooter::None: return {};
    // For a text footer, footerFormat is the footer's text itself.
    case GridFooter::Text: return column.footerFormat;
    case GridFooter::Count: {
      // A null or inactive data set counts zero rows.
      const std::int64_t count = open ? data->recordCount() : 0;
      return FormatNumber(column.footerFormat, Value{count});
    }
    case GridFooter::Sum: {
      // No open data set, or a field of -1, sums to Currency zero, which is formatted like any
      // other sum.
      const Value sum = open && field >= 0 ? columnSum(*data, field) : Value{Currency{}};
      return FormatNumber(column.footerFormat, sum);
    }
  }
  return {};
}

bool IsNumberField(FieldType type) {
  return type == FieldType::Integer || type == FieldType::Float || type == FieldType::Currency;
}

}  // namespace marlo
