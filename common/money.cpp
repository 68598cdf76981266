/*
 * Turns yuan texts and workbook cells into Money, narrows amounts to the 32-bit wire field, and
 * formats them back as text. ParseYuan builds the fen count from the digits alone, with no
 * floating point. YuanFromCell prints a cell as its shortest decimal and hands that text to
 * ParseYuan. Both formatters share Digits, which works on an unsigned magnitude.
 */
#include "common/money.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace marlo {
namespace {

// Twelve digits keep the count at 469-470 below about 10^14 fen, far inside int64.
constexpr size_t kMaxYuanDigits = 12;  // 10^12 yuan: far beyond any field, far below int64 fen

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::optional<Money> Fail(MoneyError* why, MoneyError error) {
  if (why) *why = error;
  return std::nullopt;
}

// For 250 fen, shortest gives "2.5" and otherwise "2.50". For -5 fen, the sign goes before a zero
// whole part, giving "-0.05".
std::string Digits(std::uint64_t magnitude, bool negative, bool shortest) {
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100);
  const std::uint64_t cents = magnitude % 100;
  if (shortest && cents == 0) return text;
  text += '.';
  text += static_cast<char>('0' + cents / 10);
  if (!shortest || cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  return text;
}

// Unsigned, so that the most negative amount has a magnitude too.
std::uint64_t Magnitude(std::int64_t fen) {
  // Subtracting in unsigned arithmetic avoids overflow when negating INT64_MIN.
  return fen < 0 ? 0 - static_cast<std::uint64_t>(fen) : static_cast<std::uint64_t>(fen);
}

}  // namespace

std::optional<Money> ParseYuan(std::string_view text, MoneyError* why, bool signAllowed) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return Fail(why, MoneyError::Empty);

  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    // "-0" is Signed when no sign is allowed; when one is allowed, it reads as 0 fen.
    if (text.front() == '+' || !signAllowed) return Fail(why, MoneyError::Signed);
    negative = true;
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  // "5." leaves the decimals empty and ".5" leaves the whole part empty. "." alone has neither and
  // is refused at 460.
  const std::string_view decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto allDigits = [](std::string_view s) {
    for (char c : s)
      if (c < '0' || c > '9') return false;
    return true;
  };
  if (!allDigits(whole) || !allDigits(decimals) || whole.size() + decimals.size() == 0)
    return Fail(why, MoneyError::NotDecimal);
  if (decimals.size() > 2) return Fail(why, MoneyError::TooManyDecimals);

  std::string_view significant = whole;
  while (significant.size() > 1 && significant.front() == '0') significant.remove_prefix(1);
  if (significant.size() > kMaxYuanDigits) return Fail(why, MoneyError::TooLarge);

  std::int64_t fen = 0;
  for (char c : significant) fen = fen * 10 + (c - '0');
  fen *= 100;
  // The first decimal counts tens of fen: ".5" gives 50.
  if (!decimals.empty()) fen += (decimals[0] - '0') * 10;
  if (decimals.size() == 2) fen += decimals[1] - '0';
  return Money::FromFen(negative ? -fen : fen);
}

std::optional<Money> YuanFromCell(double cell, MoneyError* why) {
  if (!std::isfinite(cell)) return Fail(why, MoneyError::NotDecimal);
  // Fixed notation, shortest digits that read back as the same double: a cell
  // typed as 1.005 gives "1.005" (refused), one typed as 10.1 gives "10.1".
  std::array<char, 400> buf{};
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), cell, std::chars_format::fixed);
  // A 400-character buffer holds any finite double in fixed notation. A huge cell such as 1e20
  // still fails, as TooLarge, in ParseYuan.
  if (ec != std::errc()) return Fail(why, MoneyError::TooLarge);
  return ParseYuan(std::string_view(buf.data(), static_cast<size_t>(end - buf.data())), why, true);
}

std::optional<std::int32_t> WireFen(Money amount) {
  if (amount.fen() < std::numeric_limits<std::int32_t>::min() || amount.fen() > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(amount.fen());
}

std::string FormatYuan(Money amount) { return Digits(Magnitude(amount.fen()), amount.fen() < 0, false); }

std::string ShortYuan(Money amount) { return Digits(Magnitude(amount.fen()), amount.fen() < 0, true); }

}  // namespace marlo
