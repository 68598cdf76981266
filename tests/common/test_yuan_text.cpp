#include <gtest/gtest.h>

#include "common/text.h"

namespace marlo {
namespace {

// The amounts in the follow-up messages: yuan in the shortest form.
TEST(YuanText, ShortestDecimalForm) {
  struct Case {
    int32_t fen;
    const char* text;
  } cases[] = {{5000, "50"}, {5050, "50.5"}, {5005, "50.05"}, {1, "0.01"}, {10, "0.1"},
               {0, "0"},     {-250, "-2.5"}, {2147483647, "21474836.47"}};
  for (const Case& c : cases) EXPECT_EQ(YuanText(c.fen), c.text) << c.fen;
}

}  // namespace
}  // namespace marlo
