/*
 * Checks Money, an int64 count of fen, where "50" yuan is 5000 fen, and its conversions. Decimal
 * text is parsed strictly, with a reason for each refusal. Workbook doubles are read as the
 * decimal they display. Amounts are narrowed to the 32-bit wire amount, and two text forms are
 * produced. Both parsing and cell reading refuse more than two decimals instead of rounding them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "common/money.h"

namespace marlo {
namespace {

// An empty fen means the text must be refused, and why is then the expected reason; why is not
// checked for accepted texts.
struct ParseCase {
  const char* text;
  bool signAllowed;
  std::optional<std::int64_t> fen;
  MoneyError why = MoneyError::Empty;  // when refused
};

TEST(Money, ReadsExactDecimalsAndRefusesTheRest) {
  using E = MoneyError;
  // Amounts above the 32-bit range parse: 21474836.48 yuan is 2147483648 fen. The upper limit lies
  // between 999999999999.99 and 1000000000000 yuan, and leading zeros do not count toward it.
  // 1.000 is refused even though its extra digit is zero. A sign is accepted only when signAllowed
  // is set, and then only '-'.
  const ParseCase cases[] = {
      {"50", false, 5000},          {" 50 ", false, 5000},      {"50.5", false, 5050},
      {"50.50", false, 5050},       {".5", false, 50},          {"5.", false, 500},
      {"0.00", false, 0},           {"0.01", false, 1},         {"1.01", false, 101},
      {"007.10", false, 710},       {"21474836.47", false, 2147483647},
      {"21474836.48", false, 2147483648},                       {"42949673", false, 4294967300},
      {"999999999999.99", false, 99999999999999},
      {"-2.5", true, -250},         {"-0", true, 0},
      {"", false, {}, E::Empty},    {"   ", false, {}, E::Empty},
      {"0.005", false, {}, E::TooManyDecimals},                 {"1.005", false, {}, E::TooManyDecimals},
      {"10.125", false, {}, E::TooManyDecimals},                {"1.000", false, {}, E::TooManyDecimals},
      {"1,250", false, {}, E::NotDecimal},                      {"5e1", false, {}, E::NotDecimal},
      {"1.2.3", false, {}, E::NotDecimal},                      {".", false, {}, E::NotDecimal},
      {"12元", false, {}, E::NotDecimal},                       {"1 000", false, {}, E::NotDecimal},
      {"0x10", false, {}, E::NotDecimal},                       {"inf", false, {}, E::NotDecimal},
      {"-0", false, {}, E::Signed},  {"-5", false, {}, E::Signed}, {"+5", true, {}, E::Signed},
      {"1000000000000", false, {}, E::TooLarge},
      {"000000000000000001", false, 100},
  };
  for (const ParseCase& c : cases) {
    MoneyError why = MoneyError::Empty;
    const std::optional<Money> m = ParseYuan(c.text, &why, c.signAllowed);
    ASSERT_EQ(m.has_value(), c.fen.has_value()) << '"' << c.text << '"';
    if (m) EXPECT_EQ(m->fen(), *c.fen) << c.text;
    else EXPECT_EQ(why, c.why) << c.text;
  }
}

// 0.1 is not exact as a double yet reads as 10 fen. 1.005 and 10.125 show three decimals and are
// refused, as are values that are too large, infinite or NaN.
TEST(Money, WorkbookCellsAreReadAsTheDecimalTheyShow) {
  struct Case {
    double cell;
    std::optional<std::int64_t> fen;
  } cases[] = {{50.0, 5000},  {100.01, 10001}, {0.1, 10},          {1.005, {}},           {0.005, {}},
               {10.125, {}},  {-5.0, -500},    {21474836.48, 2147483648},                  {1e300, {}},
               {std::numeric_limits<double>::infinity(), {}},      {std::numeric_limits<double>::quiet_NaN(), {}}};
  for (const Case& c : cases) {
    const std::optional<Money> m = YuanFromCell(c.cell);
    ASSERT_EQ(m.has_value(), c.fen.has_value()) << c.cell;
    if (m) EXPECT_EQ(m->fen(), *c.fen) << c.cell;
  }
}

// WireFen gives no value outside the int32 range instead of wrapping.
TEST(Money, NarrowsToTheWireOnlyWhenItFits) {
  EXPECT_EQ(WireFen(Money::FromFen(2147483647)), 2147483647);
  EXPECT_EQ(WireFen(Money::FromFen(-2147483648LL)), std::numeric_limits<std::int32_t>::min());
  EXPECT_FALSE(WireFen(Money::FromFen(2147483648LL)));
  EXPECT_FALSE(WireFen(*ParseYuan("42949673")));   // once wrapped to 4 fen
  EXPECT_FALSE(WireFen(*ParseYuan("30000000")));   // once wrapped to a negative amount
}

// The fixed form always has two decimals; the shortest form drops trailing zeros and then the
// point. The int64 minimum formats exactly even though int64 has no positive counterpart for it.
TEST(Money, FormatsWithTwoDecimalsOrTheShortestForm) {
  struct Case {
    std::int64_t fen;
    const char* fixed;
    const char* shortest;
  } cases[] = {{0, "0.00", "0"},          {1, "0.01", "0.01"},       {10, "0.10", "0.1"},
               {101, "1.01", "1.01"},     {5000, "50.00", "50"},     {5050, "50.50", "50.5"},
               {-250, "-2.50", "-2.5"},   {2147483647, "21474836.47", "21474836.47"},
               {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08", "-92233720368547758.08"}};
  for (const Case& c : cases) {
    EXPECT_EQ(FormatYuan(Money::FromFen(c.fen)), c.fixed) << c.fen;
    EXPECT_EQ(ShortYuan(Money::FromFen(c.fen)), c.shortest) << c.fen;
  }
}

}  // namespace
}  // namespace marlo
