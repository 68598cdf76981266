// Money: one type for every amount the program reads, sends, shows or keeps.
//
// An amount is a whole number of fen in 64 bits. It is read from what the
// operator typed or a workbook cell as an exact decimal (never through a
// binary floating-point value), narrowed to a 32-bit wire field only through
// WireFen, and written as text only through FormatYuan. Nothing else in the
// tree converts between yuan and fen.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marlo {

class Money {
 public:
  constexpr Money() = default;
  static constexpr Money FromFen(std::int64_t fen) { return Money(fen); }
  // Whole yuan (face values, prices given in yuan by the server's tables).
  static constexpr Money FromYuan(std::int64_t yuan) { return Money(yuan * 100); }

  constexpr std::int64_t fen() const { return fen_; }
  constexpr bool positive() const { return fen_ > 0; }
  // For charts, sums shown in a Float grid column and amounts in words only:
  // never converted back.
  double yuan() const { return static_cast<double>(fen_) / 100.0; }

  constexpr Money operator+(Money o) const { return Money(fen_ + o.fen_); }
  constexpr Money operator-(Money o) const { return Money(fen_ - o.fen_); }
  constexpr Money operator-() const { return Money(-fen_); }
  constexpr Money operator*(std::int64_t n) const { return Money(fen_ * n); }
  Money& operator+=(Money o) { fen_ += o.fen_; return *this; }
  friend constexpr auto operator<=>(Money, Money) = default;

 private:
  constexpr explicit Money(std::int64_t fen) : fen_(fen) {}
  std::int64_t fen_ = 0;
};

// Why a text is not an amount.
enum class MoneyError {
  Empty,            // nothing but blanks
  NotDecimal,       // letters, a comma, an exponent, a second point, no digits
  TooManyDecimals,  // more than two digits after the point (0.005, 1.005)
  Signed,           // a sign where none may be ("-5", "+5", "-0")
  TooLarge,         // more than twelve digits before the point
};

// Reads "50", " 50 ", "50.5", "50.50", ".5", "5." as yuan. Blanks around the
// text are ignored; a leading '-' is taken only when `signAllowed` (a '+' never).
std::optional<Money> ParseYuan(std::string_view text, MoneyError* why = nullptr, bool signAllowed = false);

// A workbook's number cell: the shortest decimal that reads back as the same
// double ("1.005" for the cell that shows 1.005), then read as ParseYuan reads
// a text. A cell that is not finite is NotDecimal.
std::optional<Money> YuanFromCell(double cell, MoneyError* why = nullptr);

// The amount in the 32-bit fen field of a request; nullopt when it does not fit.
std::optional<std::int32_t> WireFen(Money amount);

// "1.01", "0.00", "-2.50", "1250000.00": two decimals, no grouping.
std::string FormatYuan(Money amount);
// The shortest form: "50", "50.5", "0.01", "-2.5" (texts the server or a
// notice builds from an amount, where trailing zeros are dropped).
std::string ShortYuan(Money amount);

}  // namespace marlo
