#include "common/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace marlo {
namespace {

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
    double yuan;
    std::string words;
  } cases[] = {
      {50, "伍拾元整"},
      {1050.5, "壹仟零伍拾元伍角整"},
      {0.05, "伍分"},
      {100000000, "壹亿元整"},
      {10000, "壹万元整"},
      {100.01, "壹佰元零壹分"},  // 100.01 * 100 is 10000.999... in binary
      {0, "整"},
      {0.1, "壹角整"},
      {1.23, "壹元贰角叁分"},
      {10.07, "壹拾元零柒分"},
      {100010001.01, "壹亿零壹万零壹元零壹分"},
      {1000000000000, "壹万亿元整"},
      {9999999999999.99, "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
      {-50, "伍拾元整"},  // the sign is not written
      {0.004, "整"},      // rounds to 0 fen
      {0.005, "壹分"},
  };
  for (const auto& c : cases) EXPECT_EQ(AmountInWords(c.yuan), c.words) << c.yuan;
}

TEST(AmountInWords, AmountsBeyondTheNumeralsGiveAnEmptyText) {
  for (double yuan : {1e13, -1e13, 1e300, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity()})
    EXPECT_EQ(AmountInWords(yuan), "") << yuan;
}

}  // namespace
}  // namespace marlo
