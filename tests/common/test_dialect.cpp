/*
 * Checks how a single selector byte picks between two token sets for SQL literals: the numeric set
 * (1/0, no wildcard, ' around dates) and the named set (True/False, *, # around dates). In the
 * login reply only the character '0' selects the numeric set; in the registration reply only
 * binary 0 does. Every other byte tested gives the named set.
 */
#include "common/dialect.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace marlo {
namespace {

void ExpectNumeric(const DialectTokens& d) {
  EXPECT_FALSE(d.named);
  EXPECT_EQ(d.trueLit, "1");
  EXPECT_EQ(d.falseLit, "0");
  EXPECT_EQ(d.wildcard, "");
  EXPECT_EQ(d.dateQuote, "'");
}

void ExpectNamed(const DialectTokens& d) {
  EXPECT_TRUE(d.named);
  EXPECT_EQ(d.trueLit, "True");
  EXPECT_EQ(d.falseLit, "False");
  EXPECT_EQ(d.wildcard, "*");
  EXPECT_EQ(d.dateQuote, "#");
}

// The two replies encode the choice in opposite ways: '0' versus binary 0.
TEST(Dialect, SelectorBytesOfBothReplies) {
  ExpectNumeric(DialectFromLoginByte('0'));
  ExpectNamed(DialectFromLoginByte(0));
  ExpectNamed(DialectFromLoginByte('1'));
  ExpectNamed(DialectFromLoginByte(0xFF));

  ExpectNumeric(DialectFromRegistrationByte(0));
  ExpectNamed(DialectFromRegistrationByte('0'));
  ExpectNamed(DialectFromRegistrationByte(1));
}

}  // namespace
}  // namespace marlo
