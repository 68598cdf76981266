/*
 * Writes and reads the INI file list of a published version and checks each entry in it.
 * FormatUpdateManifest emits an [Update] section, a [Files] section with Count, then one section
 * per entry named by FileSection. ReadUpdateManifest asks a lookup callback for those same section
 * and key names, so the writer and the reader must keep them identical. Every entry that is read
 * goes through CheckUpdateEntry and then a set of paths. The first failure ends the read, with its
 * reason in *error.
 */
#include "updatekit/update_manifest.h"

#include <charconv>
#include <set>

#include "common/text.h"

namespace marlo {
namespace {

constexpr char kUpdateSection[] = "Update";
constexpr char kFilesSection[] = "Files";
// Upper bound on Count; a larger value is refused as if there were no file list.
constexpr int kMaxFiles = 100000;

// ASCII-only folding: only 'A'..'Z' gain 32, and all other bytes, including UTF-8 ones, must match
// exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// One step of a path: not empty, not "." or "..", no separator or control
// character, no blank at either end (an INI value loses those).
bool IsPlainStep(std::string_view step) {
  if (step.empty() || step == "." || step == "..") return false;
  if (Trim(step) != step) return false;
  for (const char ch : step) {
    // The unsigned cast keeps bytes 0x80 and above (UTF-8) allowed; as plain char they could be
    // negative and fall under the 0x20 test.
    if (ch == '/' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return false;
  }
  return true;
}

// Sections are numbered from 1, so index 0 gives "File1".
std::string FileSection(size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

bool IsSha256Hex(std::string_view text) {
  if (text.size() != 64) return false;
  for (const char ch : text) {
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
  }
  return true;
}

std::string CheckUpdateEntry(const UpdateFileEntry& e) {
  if (!IsPlainStep(e.name)) return "文件名不合法：" + e.name;
  if (!e.folder.empty()) {
    // Every slash-separated step of the folder must be plain, so a folder cannot climb out with
    // ".." or hide a backslash.
    for (const std::string& step : SplitText(e.folder + "/", "/")) {
      if (!IsPlainStep(step)) return "目录不合法：" + e.folder;
    }
  }
  // The work folder is refused as the first step of any path, matched exactly, while
  // UpdateTime.ini is refused in any letter case but only at the top level.
  const std::string first = e.folder.empty() ? e.name : e.folder.substr(0, e.folder.find('/'));
  if (first == kUpdateWorkFolder || (e.folder.empty() && EqualsIgnoringCase(e.name, kUpdateTimeFileName))) {
    return "不能通过升级替换的文件：" + e.path();
  }
  if (!IsSha256Hex(e.sha256)) return "校验值不合法：" + e.path();
  // Ceiling division by 4 MiB: size 0 needs 0 parts, 4194304 needs 1, and 4194305 needs 2.
  const uint64_t parts = (e.size + kUpdatePartSize - 1) / kUpdatePartSize;
  if (e.parts.size() != parts) return "分段数与大小不符：" + e.path();
  for (const std::string& part : e.parts) {
    if (!IsSha256Hex(part)) return "校验值不合法：" + e.path();
  }
  return {};
}

std::string FormatUpdateManifest(const UpdateManifest& m) {
  std::string out;
  auto line = [&out](std::string_view text) {
    out += text;
    out += "\r\n";
  };
  line("[Update]");
  line("UpdateTime=" + m.updateTime);
  line("");
  line("[Files]");
  line("Count=" + std::to_string(m.files.size()));
  for (size_t i = 0; i < m.files.size(); ++i) {
    const UpdateFileEntry& e = m.files[i];
    std::string parts;
    // Parts are joined with commas and no trailing comma; an entry with no parts writes "Parts=".
    for (const std::string& part : e.parts) parts += (parts.empty() ? "" : ",") + part;
    line("");
    line("[" + FileSection(i) + "]");
    line("Name=" + e.name);
    line("Folder=" + e.folder);
    line("Size=" + std::to_string(e.size));
    line("SHA256=" + e.sha256);
    line("Parts=" + parts);
    line(std::string("Executable=") + (e.executable ? "1" : "0"));
  }
  return out;
}

std::optional<UpdateManifest> ReadUpdateManifest(const IniLookup& read, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<UpdateManifest> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  UpdateManifest m;
  m.updateTime = read(kUpdateSection, "UpdateTime");
  // The lookup answers "" for an absent key, so a missing time and an empty one both fail here.
  if (m.updateTime.empty()) return fail("没有发布时间");
  const std::string countText = read(kFilesSection, "Count");
  int count = -1;
  const auto [end, ec] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
  // The whole value must be digits: "12x" fails the end check, and "-1" parses but fails count <
  // 1.
  if (ec != std::errc() || end != countText.data() + countText.size() || count < 1 || count > kMaxFiles)
    return fail("没有文件列表");
  std::set<std::string> paths;
  for (int i = 0; i < count; ++i) {
    const std::string section = FileSection(static_cast<size_t>(i));
    UpdateFileEntry e;
    e.name = read(section, "Name");
    e.folder = read(section, "Folder");
    const std::string size = read(section, "Size");
    // The parse is unsigned 64-bit, so a leading minus or an out-of-range number sets an error.
    const auto [sizeEnd, sizeEc] = std::from_chars(size.data(), size.data() + size.size(), e.size);
    if (size.empty() || sizeEc != std::errc() || sizeEnd != size.data() + size.size())
      return fail("文件大小不合法：" + e.path());
    e.sha256 = read(section, "SHA256");
    e.parts = SplitText(read(section, "Parts"), ",");
    // Only the exact value "1" marks a file as executable; "true" or an absent key gives false.
    e.executable = read(section, "Executable") == "1";
    if (std::string why = CheckUpdateEntry(e); !why.empty()) return fail(why);
    // The set compares exact strings, so paths that differ only in letter case are not counted as
    // duplicates.
    if (!paths.insert(e.path()).second) return fail("文件重复：" + e.path());
    m.files.push_back(std::move(e));
  }
  return m;
}

}  // namespace marlo
