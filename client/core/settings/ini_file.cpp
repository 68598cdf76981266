/*
 * Reads an INI file into raw GBK lines plus a parsed index of sections and entries, and answers
 * every lookup from that index in UTF-8. Each write follows one path: entryLine checks and
 * converts the new line, reload takes the file from disk again, lines_ is edited, save writes the
 * whole text, and parse rebuilds the index so its line numbers match lines_. A failed save reloads
 * the file, so the object reflects what is on disk. Lines are joined again with the line end
 * detected at load.
 */
#include "client/core/settings/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "common/gbk.h"
#include "common/replace_file.h"
#include "common/text.h"

namespace marlo {
namespace {

// Only ASCII letters fold; the names compared are UTF-8, where every byte of a multi-byte
// character is 0x80 or above and stays as it is.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A value loses one pair of matching quotes, as the profile API does.
std::string Unquote(std::string v) {
  // Both ends must hold the same quote mark: 'x' becomes x, while a value starting with ' and
  // ending with " stays as it is, and so does a lone quote.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Returns false so callers can write "return SetError(...)"; a null error pointer just drops the
// text.
bool SetError(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// A name is unusable when empty, when it has leading or trailing whitespace (Trim would change its
// length), when it holds a line break, or when it holds ']' (section) or '=' (key); a key may also
// not start with '[', since parse would read that line as a section header.
bool ValidName(std::string_view name, bool isSection) {
  if (Trim(name).empty() || Trim(name).size() != name.size()) return false;
  for (char c : name) {
    if (c == '\r' || c == '\n') return false;
    if (isSection ? c == ']' : c == '=') return false;
  }
  return isSection || name.front() != '[';
}

}  // namespace

// Sizes must match first; each byte is then folded, so "CAFile" equals "cafile".
bool IniNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// The result of reload is dropped: a missing file leaves an empty object that the first write
// creates.
IniFile::IniFile(std::string path) : path_(std::move(path)) { reload(); }

bool IniFile::reload() {
  lines_.clear();
  sections_.clear();
  // Reset before reading, so a missing file or one without any '\n' is written back with CRLF.
  eol_ = "\r\n";
  std::ifstream in(path_, std::ios::binary);
  if (!in) return false;
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string text = buf.str();
  const size_t firstBreak = text.find('\n');
  // The first '\n' decides for the whole file: with no '\r' before it, or at offset 0, the file is
  // taken as LF-only; lines in the other style are still split, and their trailing '\r' is
  // removed.
  if (firstBreak != std::string::npos && (firstBreak == 0 || text[firstBreak - 1] != '\r'))
    eol_ = "\n";
  size_t start = 0;
  // A last line without '\n' is kept, and a final '\n' adds no empty line because the loop stops
  // when start reaches the end: "a\r\nb\r\n" gives the lines "a" and "b".
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(std::move(line));
    start = end + 1;
  }
  parse();
  return true;
}

// Lines before the first header belong to no section and are skipped. Every header, even a
// repeated one, adds its own Section.
void IniFile::parse() {
  sections_.clear();
  Section* current = nullptr;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string t = Trim(lines_[i]);
    if (t.empty()) continue;
    if (t.front() == '[') {
      const size_t close = t.find(']');
      // A header without ']' takes the rest of the line as its name; text after ']' is ignored, so
      // "[A]x" names section A.
      const std::string name = FromGbk(Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
      sections_.push_back(Section{name, i, i, {}});
      current = &sections_.back();
      continue;
    }
    if (!current) continue;
    // Set before the comment and '=' checks, so comments and odd lines also extend the section,
    // and inserted lines land after them.
    current->lastLine = i;
    if (t.front() == ';') continue;
    const size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = FromGbk(Trim(t.substr(0, eq)));
    // A line such as "=v" has an empty key and gives no entry.
    if (key.empty()) continue;
    // The line index lets writers rewrite or erase exactly this line of lines_.
    current->entries.push_back(Entry{key, FromGbk(Unquote(Trim(t.substr(eq + 1)))), i});
  }
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
  for (const Section& s : sections_)
    if (IniNamesEqual(s.name, name)) return &s;
  return nullptr;
}

const IniFile::Entry* IniFile::findEntry(std::string_view section, std::string_view key) const {
  // Duplicate sections read as one, the first one's keys first.
  for (const Section& s : sections_) {
    if (!IniNamesEqual(s.name, section)) continue;
    for (const Entry& e : s.entries)
      if (IniNamesEqual(e.key, key)) return &e;
  }
  return nullptr;
}

bool IniFile::sectionExists(std::string_view section) const { return findSection(section) != nullptr; }

bool IniFile::keyExists(std::string_view section, std::string_view key) const {
  return findEntry(section, key) != nullptr;
}

// Keys are collected across every appearance of the section; a later duplicate, even in another
// case, is dropped so the first spelling stays.
std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> out;
  for (const Section& s : sections_) {
    if (!IniNamesEqual(s.name, section)) continue;
    for (const Entry& e : s.entries) {
      bool seen = false;
      for (const std::string& k : out) seen = seen || IniNamesEqual(k, e.key);
      if (!seen) out.push_back(e.key);
    }
  }
  return out;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  const Entry* e = findEntry(section, key);
  return e ? e->value : std::string(fallback);
}

// Parsed by hand: one optional sign, then "$" or "0x"/"0X" for base 16, then only digits of that
// base; any other character, an empty digit part or a magnitude over 0xFFFFFFFF gives the
// fallback.
int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const {
  const Entry* e = findEntry(section, key);
  if (!e) return fallback;
  std::string_view v = e->value;
  bool negative = false;
  if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
    negative = v.front() == '-';
    v.remove_prefix(1);
  }
  int base = 10;
  if (!v.empty() && v.front() == '$') {
    base = 16;
    v.remove_prefix(1);
  } else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
    base = 16;
    v.remove_prefix(2);
  }
  if (v.empty()) return fallback;
  long long n = 0;
  for (char c : v) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return fallback;
    n = n * base + d;
    // Checking after each digit keeps n well inside long long.
    if (n > 0xFFFFFFFFLL) return fallback;
  }
  if (base == 10) {
    // Decimal accepts -2147483648 to 2147483647; "2147483648" without a sign gives the fallback.
    if (negative ? n > 2147483648LL : n > 2147483647LL) return fallback;
    return static_cast<int>(negative ? -n : n);
  }
  // Hexadecimal covers the whole 32-bit pattern, as the platform reads it.
  const auto bits = static_cast<uint32_t>(n);
  const int value = static_cast<int>(bits);
  // "$FFFFFFFF" gives the bit pattern 0xFFFFFFFF, which is -1, and "-$1" also gives -1.
  return negative ? -value : value;
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value,
                          std::string* error) {
  // The line is built and checked before the file is touched, so bad input leaves both the disk
  // and the snapshot as they were.
  const std::optional<std::string> line = entryLine(section, key, value, error);
  if (!line) return false;

  // Re-reading picks up writes made through other objects since the snapshot, and makes e->line
  // index the current lines_.
  reload();
  if (const Entry* e = findEntry(section, key)) {
    // Keep the file's own spelling of the key.
    const std::string& raw = lines_[e->line];
    const std::string oldKey = Trim(raw.substr(0, raw.find('=')));
    // Only the text from '=' on is replaced: the file's "port = 1" written as key "Port" becomes
    // "port=<value>", with the spaces around the old key trimmed away.
    lines_[e->line] = oldKey + line->substr(line->find('='));
  } else {
    insertLines(section, {*line});
  }
  if (!save(error)) {
    // lines_ still holds the unsaved edit; reloading brings the object back to the file's content.
    reload();
    return false;
  }
  // Re-indexing makes the entries' line numbers match the edited lines_.
  parse();
  return true;
}

std::optional<std::string> IniFile::entryLine(std::string_view section, std::string_view key,
                                             std::string_view value, std::string* error) {
  if (!ValidName(section, true)) {
    SetError(error, "unusable section name \"" + std::string(section) + "\"");
    return std::nullopt;
  }
  if (!ValidName(key, false)) {
    SetError(error, "unusable key name \"" + std::string(key) + "\"");
    return std::nullopt;
  }
  if (value.find_first_of("\r\n") != std::string_view::npos) {
    SetError(error, "a value cannot hold a line break");
    return std::nullopt;
  }
  std::string why;
  // The conversions run section, key, value and stop at the first failure, so why names that one;
  // the section is only converted to check it, and the line holds just the key and the value.
  const auto gSection = ToGbk(section, &why);
  const auto gKey = gSection ? ToGbk(key, &why) : std::nullopt;
  const auto gValue = gKey ? ToGbk(value, &why) : std::nullopt;
  if (!gValue) {
    SetError(error, "not writable in GBK: " + why);
    return std::nullopt;
  }
  return *gKey + "=" + *gValue;
}

// New lines go at the end of the section's first appearance, or into a new
// section at the end of the file.
void IniFile::insertLines(std::string_view section, const std::vector<std::string>& lines) {
  // The lines go after lastLine, the last non-blank line, so blank lines after the section stay
  // between it and the next header.
  if (const Section* s = findSection(section)) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(s->lastLine + 1), lines.begin(), lines.end());
    return;
  }
  // A blank separator line is added only when the file's last line has text.
  if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
  // Both callers get here only after entryLine converted this section name, so this conversion
  // succeeds.
  lines_.push_back("[" + *ToGbk(section) + "]");
  lines_.insert(lines_.end(), lines.begin(), lines.end());
}

bool IniFile::replaceSection(std::string_view section,
                             const std::vector<std::pair<std::string, std::string>>& entries, std::string* error) {
  // Every entry is checked and converted first, so one bad entry fails the call with nothing
  // written; with no entries only the name is checked and the call just erases.
  std::vector<std::string> lines;
  for (const auto& [key, value] : entries) {
    std::optional<std::string> line = entryLine(section, key, value, error);
    if (!line) return false;
    lines.push_back(std::move(*line));
  }
  if (entries.empty() && !ValidName(section, true))
    return SetError(error, "unusable section name \"" + std::string(section) + "\"");
  reload();
  // Every key line of every appearance of the section, last first.
  std::vector<size_t> old;
  for (const Section& s : sections_)
    if (IniNamesEqual(s.name, section))
      for (const Entry& e : s.entries) old.push_back(e.line);
  // Erasing from the highest index down keeps the lower indices valid; the headers stay.
  std::sort(old.rbegin(), old.rend());
  for (const size_t at : old) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
  // Parsing before insertLines makes lastLine refer to the lines left after erasing, and the new
  // keys go into the section's first appearance.
  parse();
  if (!lines.empty()) insertLines(section, lines);
  if (!save(error)) {
    reload();
    return false;
  }
  parse();
  return true;
}

bool IniFile::writeInteger(std::string_view section, std::string_view key, int value,
                           std::string* error) {
  return writeString(section, key, std::to_string(value), error);
}

bool IniFile::eraseKey(std::string_view section, std::string_view key, std::string* error) {
  // A missing key counts as success and the file is not written; only the line findEntry finds is
  // removed, so a later duplicate of the key becomes the one that is read.
  reload();
  const Entry* e = findEntry(section, key);
  if (!e) return true;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(e->line));
  if (!save(error)) {
    reload();
    return false;
  }
  parse();
  return true;
}

bool IniFile::save(std::string* error) {
  // An existing file we may not write keeps its old content.
  if (access(path_.c_str(), F_OK) == 0 && access(path_.c_str(), W_OK) != 0)
    return SetError(error, path_ + ": " + std::strerror(errno));
  std::string text;
  // Every line, the last included, gets eol_, so the saved file ends with a line end.
  for (const std::string& line : lines_) text += line + eol_;
  return ReplaceFile(path_, text, error);
}

}  // namespace marlo
