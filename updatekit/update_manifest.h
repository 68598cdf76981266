// The file list of a published version. It travels in UpdateTime.ini beside
// the publication time the update check reads; the server writes it when a
// version is published, the updater reads it to install that version:
//
//   [Update]  UpdateTime=YYYY-MM-DD hh:nn:ss
//   [Files]   Count=n
//   [File1] ... [Filen]
//     Name=marlo               the file's name
//     Folder=elp/manual        its folder under the program's directory ("" for the directory itself)
//     Size=123456              bytes
//     SHA256=<64 hex digits>   of the whole file
//     Parts=<hex>,<hex>,...    the file in parts of kUpdatePartSize bytes, in order
//     Executable=1             the file is a program
//
// The update server serves each part under the SHA-256 of its bytes, so a new
// publication never changes a part an update in progress is still fetching,
// and a part that did not change is stored once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marlo {

inline constexpr char kUpdateTimeFileName[] = "UpdateTime.ini";
inline constexpr char kSystemIniFileName[] = "System.ini";
// The updater's own folder in the program's directory: staging, the files set
// aside during a swap, and the swap's journal.
inline constexpr char kUpdateWorkFolder[] = ".calder";
// Well below the largest frame the transport carries.
inline constexpr size_t kUpdatePartSize = size_t{4} << 20;

struct UpdateFileEntry {
  std::string name;
  std::string folder;
  uint64_t size = 0;
  std::string sha256;
  std::vector<std::string> parts;
  bool executable = false;

  // Folder and name: the path under the program's directory.
  std::string path() const { return folder.empty() ? name : folder + "/" + name; }
};

struct UpdateManifest {
  std::string updateTime;  // "YYYY-MM-DD hh:nn:ss"
  std::vector<UpdateFileEntry> files;
};

// The INI text of the list (UTF-8, CRLF line ends).
std::string FormatUpdateManifest(const UpdateManifest& manifest);

// A key's trimmed value, "" when absent: how an INI reader answers.
using IniLookup = std::function<std::string(std::string_view section, std::string_view key)>;

// The list, every entry checked (CheckUpdateEntry) and no path twice; nullopt
// with a text for the operator in *error otherwise.
std::optional<UpdateManifest> ReadUpdateManifest(const IniLookup& read, std::string* error);

// Why a file cannot be part of an update, "" when it can: its path must stay
// inside the program's directory, round-trip through an INI value, and not be
// one of the updater's own files (its work area, UpdateTime.ini); its parts
// must cover its size. The clerk's files (clerk_files.h) are left out apart:
// a list naming one is still installed, without it.
std::string CheckUpdateEntry(const UpdateFileEntry& entry);

// 64 lowercase hexadecimal digits.
bool IsSha256Hex(std::string_view text);

}  // namespace marlo
