/*
 * Checks conversion between UTF-8 and GBK, and the fixed-width GBK fields of wire records. Strict
 * conversion to GBK refuses text it cannot hold and reports where the problem is. Decoding GBK
 * never fails and substitutes the replacement character, while the lossy variant used for composed
 * text substitutes '?'. Field writes cut only between whole characters, NUL-fill the remainder,
 * and leave the field unchanged when refused.
 */
#include "common/gbk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace marlo {
namespace {

TEST(Gbk, ConvertsBothWays) {
  struct Case {
    std::string utf8, gbk;
  } cases[] = {
      {"", ""},
      {"abc 123", "abc 123"},
      {"中文", "\xD6\xD0\xCE\xC4"},
      {"张三a", "\xD5\xC5\xC8\xFD" "a"},
      {"€", "\x80"},  // code page 936's single-byte euro
      {"·—", "\xA1\xA4\xA1\xAA"},
  };
  // Each pair must convert in both directions, so for these characters the two mappings have to
  // stay inverse to each other.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(ToGbk(c.utf8), c.gbk);
    EXPECT_EQ(FromGbk(c.gbk), c.utf8);
  }
}

TEST(Gbk, RefusesWhatGbkCannotHoldAndSaysWhich) {
  struct Case {
    std::string utf8, errorPart;
  } cases[] = {
      {"ab한", "U+D55C"},            // Hangul is not in GBK
      {"x😀", "U+1F600"},
      {"a\xFF", "invalid UTF-8 at byte 1"},
      {"\xC0\xAF", "invalid UTF-8 at byte 0"},      // overlong '/'
      {"\xED\xA0\x80", "invalid UTF-8 at byte 0"},  // surrogate
      {"中\xE4\xB8", "invalid UTF-8 at byte 3"},    // truncated
  };
  // The error names the code point and the byte offset of the first offending character. In "ab한"
  // two ASCII bytes come first, so the offset is 2. In the truncated case the three UTF-8 bytes of
  // 中 precede the cut sequence, so the offset is 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string error;
    EXPECT_EQ(ToGbk(c.utf8, &error), std::nullopt);
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
  std::string error;
  ToGbk("ab한", &error);
  EXPECT_NE(error.find("\"한\""), std::string::npos) << error;
  EXPECT_NE(error.find("byte 2"), std::string::npos) << error;
}

TEST(Gbk, InvalidBytesBecomeReplacementCharacters) {
  // r is the UTF-8 form of U+FFFD. Each bad GBK unit becomes one replacement and decoding resumes
  // at the next byte, so a space after a lone lead byte survives.
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string gbk, utf8;
  } cases[] = {
      {"\xFF", r},
      {"a\xFF" "b", "a" + r + "b"},
      {"\xD6", r},                     // lead byte cut off at the end
      {"\xD6\xD0\xCE", "中" + r},
      {"\xD6 x", r + " x"},            // lead byte without a valid trail byte
      {"\xA2\xA0\xD6\xD0", r + "中"},  // a well-formed but unassigned pair is one character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gbk);
    EXPECT_EQ(FromGbk(c.gbk), c.utf8);
  }
}

TEST(Gbk, CutNeverSplitsADoubleByteCharacter) {
  // mixed is 6 bytes: a(1), 中(2), 文(2), b(1). A limit that falls inside a double-byte character
  // backs off to that character's start, so 2 gives 1 and 4 gives 3. A lone lead byte that fits is
  // still counted.
  const std::string mixed = "a\xD6\xD0\xCE\xC4" "b";  // a中文b
  struct Case {
    std::string gbk;
    size_t max, expected;
  } cases[] = {
      {mixed, 0, 0}, {mixed, 1, 1}, {mixed, 2, 1}, {mixed, 3, 3}, {mixed, 4, 3},
      {mixed, 5, 5}, {mixed, 6, 6}, {mixed, 100, 6}, {"\xD6", 1, 1}, {"", 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "max " << c.max);
    EXPECT_EQ(GbkCutLength(c.gbk, c.max), c.expected);
  }
}

TEST(Gbk, WriteFieldCutsAtACharacterAndNulFills) {
  char field[6];
  std::memset(field, 0x55, sizeof field);
  ASSERT_TRUE(WriteGbkField(field, sizeof field, "a中文"));  // 5 bytes, room for 5
  EXPECT_EQ(std::string(field, 6), std::string("a\xD6\xD0\xCE\xC4\0", 6));

  std::memset(field, 0x55, sizeof field);
  ASSERT_TRUE(WriteGbkField(field, sizeof field, "中文字"));  // 6 bytes: the third character goes
  // The cut leaves 4 bytes of text, and both remaining bytes are NUL-filled, so the 0x55 pattern
  // never shows through.
  EXPECT_EQ(std::string(field, 6), std::string("\xD6\xD0\xCE\xC4\0\0", 6));
  EXPECT_EQ(ReadGbkField(field, sizeof field), "中文");

  ASSERT_TRUE(WriteGbkField(field, sizeof field, ""));
  EXPECT_EQ(std::string(field, 6), std::string(6, '\0'));
}

// The field must keep its 0x55 pattern through three refusals: an unmappable character, invalid
// UTF-8 and a zero-width field.
TEST(Gbk, FailedWriteLeavesTheFieldUntouched) {
  char field[8];
  std::memset(field, 0x55, sizeof field);
  const std::string before(field, sizeof field);
  std::string error;
  EXPECT_FALSE(WriteGbkField(field, sizeof field, "ok한", &error));
  EXPECT_NE(error.find("U+D55C"), std::string::npos);
  EXPECT_FALSE(WriteGbkField(field, sizeof field, "\xFF", &error));
  EXPECT_FALSE(WriteGbkField(field, 0, "a", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(std::string(field, sizeof field), before);
}

// A text the program composes itself is never refused: what GBK cannot hold
// becomes '?', and the field is still cut at a character.
TEST(Gbk, ComposedTextsReplaceWhatGbkCannotHold) {
  // The no-break space and the Hangul syllable each become one '?', while everything GBK holds
  // passes unchanged.
  EXPECT_EQ(FromGbk(ToGbkLossy("余额 \u00A0한 ok")), "余额 ?? ok");
  EXPECT_EQ(ToGbkLossy("a\xFF" "b"), "a?b");
  char field[6];
  // In a 6-byte field, 成功 takes 4 bytes and the emoji's '?' takes one more. The second 成功 no
  // longer fits before the terminator, so it is dropped whole.
  WriteComposedGbkField(field, sizeof field, "成功😀成功");
  EXPECT_EQ(ReadGbkField(field, sizeof field), "成功?");
}

TEST(Gbk, ReadFieldStopsAtTheFirstNulOrTheWidth) {
  const char full[4] = {'\xD6', '\xD0', 'a', 'b'};  // no terminator at all
  // Without a NUL the whole width is read.
  EXPECT_EQ(ReadGbkField(full, sizeof full), "中ab");
  const char inner[6] = {'x', '\0', 'y', 'z', '\0', '\0'};
  EXPECT_EQ(ReadGbkField(inner, sizeof inner), "x");
}

TEST(Gbk, ThreadsConvertIndependently) {
  // Each thread converts its own texts; a shared converter would mix their states.
  std::vector<std::thread> threads;
  // failures has one slot per thread, so no counter is written by two threads.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &failures] {
      const std::string text = "线程" + std::to_string(t) + "号中文";
      for (int i = 0; i < 2000; ++i) {
        const auto gbk = ToGbk(text);
        if (!gbk || FromGbk(*gbk) != text) ++failures[t];
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace marlo
