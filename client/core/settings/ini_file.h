// INI files as the desktop platform's profile API reads and writes them:
// section and key names compare without regard to case, values are trimmed and
// lose one pair of surrounding quotes, the first of duplicate keys wins, and a
// write changes only the line of its key (or adds one), leaving every other
// line, comment and blank line as it was. The file is GBK on disk; this class
// speaks UTF-8.
//
// Reads come from the snapshot taken when the object was made (or reload()).
// Each write re-reads the file, changes the one line and writes the whole file
// back (a temporary file renamed over it), so writers in other objects lose
// nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marlo {

class IniFile {
 public:
  explicit IniFile(std::string path);

  const std::string& path() const { return path_; }
  // Re-reads the file; a missing or unreadable file reads as empty (false).
  bool reload();

  bool sectionExists(std::string_view section) const;
  bool keyExists(std::string_view section, std::string_view key) const;
  // Key names of a section in file order (first spelling of duplicates).
  std::vector<std::string> keys(std::string_view section) const;

  std::string readString(std::string_view section, std::string_view key,
                         std::string_view fallback = {}) const;
  // Decimal with an optional sign, or hexadecimal written "$1F" / "0x1F";
  // anything else (and a missing key) gives the fallback.
  int readInteger(std::string_view section, std::string_view key, int fallback) const;

  // False, and the file untouched, when the text cannot be written in GBK, the
  // names are not usable (empty, '=' or ']' in them, line breaks anywhere) or
  // the file cannot be written; *error says which.
  bool writeString(std::string_view section, std::string_view key, std::string_view value,
                   std::string* error = nullptr);
  bool writeInteger(std::string_view section, std::string_view key, int value,
                    std::string* error = nullptr);
  bool eraseKey(std::string_view section, std::string_view key, std::string* error = nullptr);
  // Erases every key of the section and writes these in their place, in one
  // rewrite of the file; the same checks as writeString, all before anything
  // is written.
  bool replaceSection(std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries,
                      std::string* error = nullptr);

 private:
  struct Entry {
    std::string key;    // UTF-8, trimmed
    std::string value;  // UTF-8, trimmed and unquoted
    size_t line;
  };
  struct Section {
    std::string name;  // UTF-8
    size_t headerLine;
    size_t lastLine;   // last non-blank line that belongs to it
    std::vector<Entry> entries;
  };

  void parse();
  // The key=value line in GBK, or nothing with *error set.
  static std::optional<std::string> entryLine(std::string_view section, std::string_view key,
                                              std::string_view value, std::string* error);
  void insertLines(std::string_view section, const std::vector<std::string>& lines);
  const Section* findSection(std::string_view name) const;
  const Entry* findEntry(std::string_view section, std::string_view key) const;
  bool save(std::string* error);

  std::string path_;
  std::vector<std::string> lines_;  // raw GBK lines without their ends
  std::string eol_ = "\r\n";
  std::vector<Section> sections_;
};

// Case-insensitive comparison of ASCII letters; other bytes compare as they are.
bool IniNamesEqual(std::string_view a, std::string_view b);

}  // namespace marlo
