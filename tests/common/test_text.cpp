/*
 * Table-driven GoogleTest cases for the text helpers Trim, SplitText and AmountInWords, the last
 * fed amounts in fen through Money::FromFen. Each test walks its case table in a loop, and the
 * value streamed after EXPECT_EQ names the failing case in the report.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace marlo {
namespace {

// Trim must strip only bytes at or below a space from both ends, so the high bytes of multibyte
// characters survive even at the edges.
TEST(Trim, RemovesControlAndSpaceBytesOnly) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {" \t\r\n", ""},
      {"  a b  ", "a b"},
      {std::string("\0\x01x\x1F", 4), "x"},
      {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},  // 中: its bytes are above ' ' as unsigned bytes
      {" \xA1\xA1 ", "\xA1\xA1"},        // GBK full-width space is not trimmed
  };
  for (const auto& c : cases) EXPECT_EQ(Trim(c.in), c.out) << c.in;
}

// A blank run after the last delimiter is dropped, as {"a,b, ", ","} giving {"a", "b"} shows,
// while leading and inner empty items stay.
TEST(SplitText, KeepsInnerEmptyItemsButNotTrailingBlanks) {
  using List = std::vector<std::string>;
  struct Case {
    std::string text, delimiter;
    List items;
  } cases[] = {
      {"", ",", {}},
      {"a", ",", {"a"}},
      {"a,,b", ",", {"a", "", "b"}},
      {"a,b,", ",", {"a", "b"}},
      {"a,b, ", ",", {"a", "b"}},
      {",a", ",", {"", "a"}},
      {" a , b ", ",", {" a ", " b "}},  // items are not trimmed
      {"a, ,", ",", {"a", " "}},         // the rest " ," is not blank yet
      {"1||22||333", "||", {"1", "22", "333"}},
      {"甲|乙", "|", {"甲", "乙"}},
      {"a,b", "", {"a,b"}},              // an empty delimiter never matches
      {"  ", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitText(c.text, c.delimiter), c.items) << c.text;
}

TEST(AmountInWords, CapitalNumerals) {
  struct Case {
    std::int64_t fen;
    std::string words;
  } cases[] = {
      {5000, "伍拾元整"},
      {105050, "壹仟零伍拾元伍角整"},
      {5, "伍分"},
      {10000000000, "壹亿元整"},
      {1000000, "壹万元整"},
      {10001, "壹佰元零壹分"},
      {0, "整"},
      {10, "壹角整"},
      {123, "壹元贰角叁分"},
      {1007, "壹拾元零柒分"},
      {10001000101, "壹亿零壹万零壹元零壹分"},
      {100000000000000, "壹万亿元整"},
      {999999999999999, "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
      {-5000, "伍拾元整"},  // the sign is not written
  };
  for (const auto& c : cases) EXPECT_EQ(AmountInWords(Money::FromFen(c.fen)), c.words) << c.fen;
}

// One fen past 999999999999999 in either sign, and the int64 minimum, which has no positive
// counterpart, must all give an empty text.
TEST(AmountInWords, AmountsBeyondTheNumeralsGiveAnEmptyText) {
  for (std::int64_t fen : std::initializer_list<std::int64_t>{1000000000000000, -1000000000000000,
                                                             std::numeric_limits<std::int64_t>::min()})
    EXPECT_EQ(AmountInWords(Money::FromFen(fen)), "") << fen;
}

}  // namespace
}  // namespace marlo
