#include "brevik/memory_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace marlo {
namespace {

std::string Content(const MemoryStream& s) { return {s.Bytes().begin(), s.Bytes().end()}; }

TEST(MemoryStream, WritesAtThePositionAndAppendsAtTheEnd) {
  MemoryStream s;
  s.WriteValue<int32_t>(150);
  s.Write("abc", 3);
  EXPECT_EQ(s.Position(), 7u);
  EXPECT_EQ(Content(s), std::string("\x96\0\0\0abc", 7));

  s.Seek(4);
  s.Write("XY", 2);  // overwrites
  s.Seek(0);
  s.Append("!", 1);  // at the end, whatever the position
  EXPECT_EQ(Content(s), std::string("\x96\0\0\0XYc!", 8));
  EXPECT_EQ(s.Position(), 8u);

  s.Seek(10);  // beyond the end: the gap is zero-filled by the next write
  s.Write("z", 1);
  EXPECT_EQ(Content(s), std::string("\x96\0\0\0XYc!\0\0z", 11));
}

TEST(MemoryStream, ReadsWhatIsLeftAndNoMore) {
  MemoryStream s;
  s.Write("\x01\0\0\0\x02\0", 6);
  s.Seek(0);
  int32_t v = 0;
  ASSERT_TRUE(s.ReadValue(v));
  EXPECT_EQ(v, 1);
  EXPECT_FALSE(s.ReadValue(v));  // only 2 bytes left: nothing consumed
  EXPECT_EQ(v, 1);
  EXPECT_EQ(s.Position(), 4u);

  char buf[8] = {};
  EXPECT_EQ(s.Read(buf, sizeof buf), 2u);
  EXPECT_EQ(s.Read(buf, sizeof buf), 0u);
  s.Seek(100);
  EXPECT_EQ(s.Read(buf, sizeof buf), 0u);
  EXPECT_FALSE(s.ReadValue(v));

  s.SetSize(3);
  EXPECT_EQ(s.Position(), 3u);
  s.Clear();
  EXPECT_EQ(s.Size(), 0u);
  EXPECT_EQ(s.Position(), 0u);
}

}  // namespace
}  // namespace marlo
