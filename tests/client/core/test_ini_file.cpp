/*
 * Exercises IniFile, the reader and writer for the client's settings files: lookup rules for
 * sections, keys, quotes and duplicates, integer parsing with fallbacks, GBK text on disk against
 * UTF-8 in memory, and edits that change only the touched lines. Writes re-read the file first, so
 * two objects on one path do not lose each other's keys. A refused write or section replacement
 * leaves the file byte for byte as it was.
 */
#include "client/core/settings/ini_file.h"

#include <gtest/gtest.h>

#include "common/gbk.h"
#include "temp_dir.h"

namespace marlo {
namespace {

using test::TempDir;

TEST(IniFile, ReadsTheWayTheProfileApiDoes) {
  TempDir dir;
  // The file mixes a key before any section, a comment line, quoted and half-quoted values, a
  // repeated key, a line without '=', and a second header that differs only in case.
  dir.write("a.ini",
            "top=ignored before any section\r\n"
            "[ServerSet]\r\n"
            "  Port = 8700  \r\n"
            "; Port=1 is a comment\r\n"
            "Quoted=\"  spaced  \"\r\n"
            "Single='x'\r\n"
            "Half=\"open\r\n"
            "Port=9999\r\n"
            "NoEquals\r\n"
            "Empty=\r\n"
            "[other]\r\n"
            "Port=1\r\n"
            "[SERVERSET]\r\n"
            "Late=2\r\n");
  IniFile ini(dir.file("a.ini"));
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"serverset", "PORT", "8700"},          // names ignore case; the first duplicate wins
      {"ServerSet", "Quoted", "  spaced  "},  // one pair of quotes goes, the inside stays
      {"ServerSet", "Single", "x"},
      {"ServerSet", "Half", "\"open"},
      {"ServerSet", "Empty", ""},
      {"ServerSet", "NoEquals", "<none>"},
      {"ServerSet", "top", "<none>"},
      {"ServerSet", "Late", "2"},             // a repeated section reads as one
      {"Other", "port", "1"},
      {"Missing", "Port", "<none>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.readString(c.section, c.key, "<none>"), c.expected) << c.section << "/" << c.key;
  // keys() names each key once in file order: the second Port is not repeated, NoEquals and the
  // comment are absent, and Late from the later [SERVERSET] comes last.
  EXPECT_EQ(ini.keys("serverSET"), (std::vector<std::string>{"Port", "Quoted", "Single", "Half", "Empty", "Late"}));
}

TEST(IniFile, IntegersFallBackOnAnythingButANumber) {
  TempDir dir;
  IniFile ini(dir.file("n.ini"));
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"12", 12},      {"-5", -5},        {"+7", 7},          {"$1F", 31},
      {"0x10", 16},    {"abc", -1},       {"12abc", -1},      {"", -1},
      {"1.5", -1},     {"2147483647", 2147483647},            {"2147483648", -1},
      {"-2147483648", -2147483647 - 1},   {"99999999999", -1}, {" 42 ", 42},
  };
  // Each case overwrites the same key and reads it back: '$' and '0x' prefixes read as hex ($1F is
  // 31), outer spaces are trimmed, and trailing characters, decimals or values outside the 32-bit
  // range give the fallback -1.
  for (const Case& c : cases) {
    ASSERT_TRUE(ini.writeString("S", "K", c.text));
    EXPECT_EQ(ini.readInteger("S", "K", -1), c.expected) << '"' << c.text << '"';
  }
  // A key never written gives the passed default.
  EXPECT_EQ(ini.readInteger("S", "Absent", 60), 60);
}

TEST(IniFile, GbkOnDiskUtf8InMemory) {
  TempDir dir;
  // The result of ToGbk is dereferenced, so these characters are expected to convert.
  const std::string gbkName = *ToGbk("营业点");
  dir.write("g.ini", "[ServerSet]\nAdress=" + gbkName + "\n");
  {
    IniFile ini(dir.file("g.ini"));
    EXPECT_EQ(ini.readString("ServerSet", "Adress"), "营业点");
    ASSERT_TRUE(ini.writeString("ServerSet", "PayItemName", "预存话费"));
  }
  // The raw bytes hold the converted form, so writeString converts the UTF-8 value before writing.
  EXPECT_NE(dir.read("g.ini").find("PayItemName=" + *ToGbk("预存话费")), std::string::npos);
  // A new object re-reads both the newly written key and the original one.
  IniFile again(dir.file("g.ini"));
  EXPECT_EQ(again.readString("ServerSet", "PayItemName"), "预存话费");
  EXPECT_EQ(again.readString("ServerSet", "Adress"), "营业点");
}

TEST(IniFile, WritingOneKeyKeepsEveryOtherLine) {
  TempDir dir;
  const std::string before =
      "; settings of the counter\n"
      "\n"
      "[ServerSet]\n"
      "ServerAdress = 10.0.0.1\n"
      "  port=8699\n"
      "junk line without equals\n"
      "\n"
      "[Other]\n"
      "Port=1\n";
  dir.write("k.ini", before);
  IniFile ini(dir.file("k.ini"));

  // Section and key match case-insensitively; the rewritten line loses its leading spaces but
  // keeps the file's own spelling "port".
  ASSERT_TRUE(ini.writeInteger("SERVERSET", "Port", 5877));
  std::string expected = before;
  // 11 is the length of "  port=8699".
  expected.replace(expected.find("  port=8699"), 11, "port=5877");
  EXPECT_EQ(dir.read("k.ini"), expected);

  // A new key goes after the section's last line, before the blank line.
  ASSERT_TRUE(ini.writeString("ServerSet", "BillMemo", "谢谢"));
  // 25 is the length of "junk line without equals\n": the junk line counts as part of the section,
  // so the new key lands after it and before the blank line.
  expected.replace(expected.find("junk line without equals\n") + 25, 0, "BillMemo=" + *ToGbk("谢谢") + "\n");
  EXPECT_EQ(dir.read("k.ini"), expected);

  // A new section goes at the end after a blank line.
  ASSERT_TRUE(ini.writeString("Config", "BBUpdate", "2024-01-01"));
  // The blank separator line comes before the new header, and [Other] is untouched.
  EXPECT_EQ(dir.read("k.ini"), expected + "\n[Config]\nBBUpdate=2024-01-01\n");
  EXPECT_EQ(ini.readString("Other", "Port"), "1");
}

TEST(IniFile, NewFileUsesWindowsLineEndsAndOtherWritersAreKept) {
  TempDir dir;
  IniFile first(dir.file("n.ini"));
  IniFile second(dir.file("n.ini"));
  ASSERT_TRUE(first.writeString("ServerSet", "A", "1"));
  // second never saw A, yet A survives, because the write re-reads the file before changing it.
  ASSERT_TRUE(second.writeString("ServerSet", "B", "2"));  // re-reads before writing
  EXPECT_EQ(dir.read("n.ini"), "[ServerSet]\r\nA=1\r\nB=2\r\n");
  // "a" matches A case-insensitively, and the file keeps its CRLF ends.
  ASSERT_TRUE(first.eraseKey("ServerSet", "a"));
  EXPECT_EQ(dir.read("n.ini"), "[ServerSet]\r\nB=2\r\n");
}

TEST(IniFile, ReplacingASectionWritesItsKeysOnceAndKeepsTheRest) {
  TempDir dir;
  dir.write("s.ini", "[Grid]\nold.A=1\n; note\nold.B=2\n\n[Other]\nKeep=1\n[grid]\nold.C=3\n");
  IniFile ini(dir.file("s.ini"));
  // [Grid] and [grid] count as one section: all their old keys go, the comment stays, the new keys
  // are written once after the first header's last kept line, and the second header remains empty.
  ASSERT_TRUE(ini.replaceSection("GRID", {{"g.X", "0,64"}, {"g.Y", "1,80"}}));
  EXPECT_EQ(dir.read("s.ini"), "[Grid]\n; note\ng.X=0,64\ng.Y=1,80\n\n[Other]\nKeep=1\n[grid]\n");
  EXPECT_EQ(ini.keys("Grid"), (std::vector<std::string>{"g.X", "g.Y"}));

  // One bad entry and nothing is written, not even the erasing.
  std::string error;
  // "g=Z" is refused as a key because it holds '=', so g.Y from the earlier replacement remains.
  EXPECT_FALSE(ini.replaceSection("Grid", {{"g.X", "1"}, {"g=Z", "2"}}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ini.readString("Grid", "g.Y"), "1,80");

  // A new file gets the section with Windows line ends.
  IniFile fresh(dir.file("new.ini"));
  // As with writeString, a new file is written with CRLF ends.
  ASSERT_TRUE(fresh.replaceSection("GETJFRECORD", {{"dbgJFRecord.AddTelNum", "0,100,0,1,0,7,0,0,0"}}));
  EXPECT_EQ(dir.read("new.ini"), "[GETJFRECORD]\r\ndbgJFRecord.AddTelNum=0,100,0,1,0,7,0,0,0\r\n");
}

TEST(IniFile, RefusedWritesChangeNothing) {
  TempDir dir;
  dir.write("r.ini", "[S]\nA=1\n");
  IniFile ini(dir.file("r.ini"));
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"S", "A", "smile \xF0\x9F\x98\x80"},  // no GBK form
      {"S", "A", "two\nlines"},
      {"S", "A=B", "1"},
      {"S", "", "1"},
      {"S]", "A", "1"},
      {"S", "A", "\xFF\xFE"},               // not UTF-8
  };
  // Each case is refused with an error and the file stays as written: values with no GBK form,
  // line breaks, '=' in a key, an empty key, ']' in a section name, and bytes that are not UTF-8.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ini.writeString(c.section, c.key, c.value, &error)) << c.key << "=" << c.value;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.read("r.ini"), "[S]\nA=1\n");
  }
  EXPECT_EQ(ini.readString("S", "A"), "1");

  // A parent directory that does not exist makes the write fail and report an error.
  IniFile inMissingDir(dir.file("no/such/dir/x.ini"));
  std::string error;
  EXPECT_FALSE(inMissingDir.writeString("S", "A", "1", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace marlo
