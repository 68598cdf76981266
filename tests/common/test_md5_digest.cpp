/*
 * Checks the MD5 implementation against known digests, and the keyed password digest built on it.
 * MD5Hex returns upper-case hex and stops at the first NUL. Md5 returns the 16 raw bytes for the
 * whole input. PasswordDigest takes two byte strings and a key choice and returns 16 hex
 * characters.
 */
#include "common/md5.h"
#include "common/password_digest.h"

#include <gtest/gtest.h>

#include <string>

namespace marlo {
namespace {

TEST(Md5, KnownDigests) {
  struct Case {
    std::string text, hex;
  } cases[] = {
      // RFC 1321 test suite
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
      // lengths around the padding boundaries
      {std::string(55, 'a'), "EF1772B6DFF9A122358552954AD0DF65"},
      {std::string(56, 'a'), "3B0C8AC703F828B04C6C197006D17218"},
      {std::string(64, 'a'), "014842D480B571495A4A0363793F7367"},
      {std::string(119, 'a'), "8A7BD0732ED6A28CE75F6DABC90E1613"},
      {std::string(120, 'a'), "5F61C0CCAD4CAC44C75FF505E1F1E537"},
  };
  // The lengths 55/56 and 119/120 sit where padding spills into another block. 55 bytes plus the
  // 0x80 byte and the 8-byte length fill exactly 64 bytes, while 56 needs a second block. 119 and
  // 120 repeat this at 128 bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    EXPECT_EQ(MD5Hex(c.text), c.hex);
  }
}

TEST(Md5, HexStopsAtTheFirstNulButRawDigestDoesNot) {
  // The embedded NUL needs the explicit length 7; a plain literal would end after "abc".
  const std::string withNul("abc\0def", 7);
  EXPECT_EQ(MD5Hex(withNul), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_NE(Md5(withNul), Md5("abc"));
  const std::array<uint8_t, 16> abc = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                       0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  // The raw digest of "abc" holds the same bytes that the hex form of the known case spells out.
  EXPECT_EQ(Md5("abc"), abc);
}

// The first part is taken as raw bytes, so a name must already be in GBK, as in the last case.
TEST(PasswordDigest, KeyedDigests) {
  struct Case {
    std::string a, b;
    DigestKey key;
    std::string digest;
  } cases[] = {
      {"", "", DigestKey::Login, "6C50160F12B113AB"},  // the key alone
      {"", "", DigestKey::Pay, "6859A076FCE459A3"},
      {"8001", "123456", DigestKey::Login, "8070A1658F28BB80"},
      {"8001", "888888", DigestKey::Pay, "DCB83745013C9976"},
      {"\xD5\xC5\xC8\xFD", "pw", DigestKey::Login, "193561889D0E5444"},  // GBK 张三
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + "/" + c.b);
    EXPECT_EQ(PasswordDigest(c.a, c.b, c.key), c.digest);
  }
  // The parts are joined without a separator, so only their concatenation counts.
  EXPECT_EQ(PasswordDigest("800", "1123456", DigestKey::Login), "8070A1658F28BB80");
}

}  // namespace
}  // namespace marlo
