// The file list of a published version: written and read back, and the
// entries an updater must refuse.
#include <gtest/gtest.h>

#include <map>

#include "common/sha256.h"
#include "updatekit/update_manifest.h"

namespace marlo {
namespace {

// Reads the INI text the way an INI reader answers: section, key -> value.
IniLookup Lookup(const std::string& text) {
  // The map sits behind a shared_ptr so that the returned lambda, which captures a copy of the
  // pointer, keeps it alive after Lookup returns.
  auto values = std::make_shared<std::map<std::string, std::string>>();
  std::string section;
  size_t start = 0;
  while (start < text.size()) {
    // Lines are split on CRLF. For "a\r\nb", the first pass takes "a" and moves start to 3. The
    // last line has no CRLF, so end is npos, substr runs to the end and start jumps to size, which
    // ends the loop.
    size_t end = text.find("\r\n", start);
    const std::string line = text.substr(start, end - start);
    start = end == std::string::npos ? text.size() : end + 2;
    // For "[Files]" the section is "Files". A later "Count=1" is then stored under "Files/Count",
    // split at its first '='. Lines with neither a bracket nor '=' are ignored.
    if (line.size() > 1 && line.front() == '[') section = line.substr(1, line.size() - 2);
    else if (const size_t eq = line.find('='); eq != std::string::npos) (*values)[section + "/" + line.substr(0, eq)] = line.substr(eq + 1);
  }
  return [values](std::string_view s, std::string_view k) {
    const auto it = values->find(std::string(s) + "/" + std::string(k));
    // A missing section or key answers the empty string.
    return it == values->end() ? std::string() : it->second;
  };
}

// A non-empty content gets a single part whose hash equals the whole file's hash. An empty file
// gets no parts.
UpdateFileEntry Entry(std::string folder, std::string name, std::string content = "x") {
  UpdateFileEntry e;
  e.folder = std::move(folder);
  e.name = std::move(name);
  e.size = content.size();
  e.sha256 = Sha256Hex(content);
  if (!content.empty()) e.parts = {e.sha256};
  return e;
}

TEST(UpdateManifest, WrittenListReadsBack) {
  // This is the known digest of "abc", so a broken hash fails here before the round trip.
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  UpdateManifest m;
  m.updateTime = "2026-06-01 12:00:00";
  // The three entries cover the top folder, a nested folder with a non-ASCII name, and an empty
  // file with no parts.
  m.files = {Entry("", "marlo"), Entry("elp/manual", "操作手册.html", "<p>"), Entry("", "empty", "")};
  m.files[0].executable = true;
  std::string error;
  const auto back = ReadUpdateManifest(Lookup(FormatUpdateManifest(m)), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->updateTime, m.updateTime);
  ASSERT_EQ(back->files.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back->files[i].path(), m.files[i].path());
    EXPECT_EQ(back->files[i].sha256, m.files[i].sha256);
    EXPECT_EQ(back->files[i].parts, m.files[i].parts);
    EXPECT_EQ(back->files[i].executable, m.files[i].executable);
  }
}

TEST(UpdateManifest, EntriesThatMustNotBeInstalled) {
  const struct {
    UpdateFileEntry entry;
    const char* why;
  } cases[] = {
      {Entry("..", "marlo"), "目录不合法"},
      {Entry("elp/../..", "marlo"), "目录不合法"},
      {Entry("/etc", "passwd"), "目录不合法"},
      {Entry("elp/", "help"), "目录不合法"},
      {Entry("elp", "a/b"), "文件名不合法"},
      {Entry("elp", "..\\marlo"), "文件名不合法"},
      {Entry("", " marlo"), "文件名不合法"},
      {Entry("", "bad\nname"), "文件名不合法"},
      {Entry("", "UpdateTime.ini"), "不能通过升级替换的文件"},
      {Entry(".calder", "journal"), "不能通过升级替换的文件"},
  };
  for (const auto& c : cases) {
    // rfind with position 0 checks only that the message starts with the expected reason; the path
    // may follow it.
    EXPECT_EQ(CheckUpdateEntry(c.entry).rfind(c.why, 0), 0u) << c.entry.path() << ": " << CheckUpdateEntry(c.entry);
  }
  EXPECT_EQ(CheckUpdateEntry(Entry("elp", "UpdateTime.ini")), "");  // only the program's own list is the updater's

  UpdateFileEntry uncovered = Entry("", "marlo");
  // A size one byte over the part size needs two parts, but Entry listed only one.
  uncovered.size = kUpdatePartSize + 1;  // two parts needed, one listed
  EXPECT_EQ(CheckUpdateEntry(uncovered), "分段数与大小不符：marlo");
  UpdateFileEntry badHash = Entry("", "marlo");
  badHash.sha256 = "ABC";
  EXPECT_EQ(CheckUpdateEntry(badHash), "校验值不合法：marlo");
}

TEST(UpdateManifest, ListsThatAreRefusedWhole) {
  UpdateManifest m;
  m.updateTime = "2026-06-01";
  // The same folder and name twice makes the whole list fail, not just the second entry.
  m.files = {Entry("elp", "help"), Entry("elp", "help")};
  std::string error;
  EXPECT_FALSE(ReadUpdateManifest(Lookup(FormatUpdateManifest(m)), &error));
  EXPECT_EQ(error, "文件重复：elp/help");
  // One text lacks the file list section and the other lacks the update time, and each gives its
  // own error.
  EXPECT_FALSE(ReadUpdateManifest(Lookup("[Update]\r\nUpdateTime=2026-06-01\r\n"), &error));
  EXPECT_EQ(error, "没有文件列表");
  EXPECT_FALSE(ReadUpdateManifest(Lookup("[Files]\r\nCount=1\r\n"), &error));
  EXPECT_EQ(error, "没有发布时间");
}

}  // namespace
}  // namespace marlo
