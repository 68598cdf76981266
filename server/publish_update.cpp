/*
 * Publishes a client version by walking the source folder's regular files, skipping the clerk's
 * and the updater's own, cutting each into parts of kUpdatePartSize stored under their SHA-256 hex
 * in the update folder. Each file's entry gathers its part hashes, size, whole-file hash and
 * executable bit into the manifest. UpdateTime.ini is written in GBK only after every part is
 * stored. The parts the old list named are read before it is replaced, so pruning removes only
 * parts neither list names.
 */
#include "server/publish_update.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "common/datetime.h"
#include "common/gbk.h"
#include "common/replace_file.h"
#include "common/sha256.h"
#include "server/options.h"
#include "updatekit/clerk_files.h"
#include "updatekit/update_manifest.h"

namespace marlo::topupd {
namespace {

namespace fs = std::filesystem;

// Totals for the summary: bytes of every published file, and parts written because the folder
// lacked them or held them damaged.
struct Counts {
  uint64_t bytes = 0;
  int newParts = 0;
};

// Reads the file in parts, storing each part the folder does not hold yet
// (or holds damaged).
bool AddFile(const fs::path& file, const std::string& folder, UpdateFileEntry* entry, Counts* counts,
             std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = file.string() + ": cannot read";
    return false;
  }
  Sha256 whole;
  // One buffer is reused for every read; the last read of a file may fill it only partly, and size
  // then limits the view to what was read.
  std::string part(kUpdatePartSize, '\0');
  while (in) {
    in.read(part.data(), static_cast<std::streamsize>(part.size()));
    const auto size = static_cast<size_t>(in.gcount());
    // An empty file stops here at once with no parts and size 0; a file two and a half parts long
    // gives three hashes, the last over the half part.
    if (size == 0) break;
    const std::string_view bytes(part.data(), size);
    const std::string hash = Sha256Hex(bytes);
    whole.add(bytes);
    entry->parts.push_back(hash);
    entry->size += size;
    const std::string stored = folder + "/" + hash;
    // A part already stored with a matching hash is left alone, so republishing an unchanged
    // folder writes no parts, while a missing or altered one is rewritten.
    if (Sha256OfFile(stored) != hash) {
      if (!ReplaceFile(stored, bytes, error)) return false;
      ++counts->newParts;
    }
  }
  // eof and fail end the loop normally; only bad marks a read error.
  if (in.bad()) {
    *error = file.string() + ": cannot read";
    return false;
  }
  entry->sha256 = whole.hex();
  counts->bytes += entry->size;
  return true;
}

// Why a file of the folder is not published, "" when it is.
std::string LeftOutBecause(const std::string& path) {
  if (updatekit::IsClerkFile(path)) return "the clerk's file";
  // Paths arrive relative with '/' separators, so the work folder matches as a leading "<folder>/"
  // prefix, and rfind from 0 tests only the start.
  if (path == kUpdateTimeFileName || path.rfind(std::string(kUpdateWorkFolder) + "/", 0) == 0) return "the updater's own";
  return {};
}

// The parts the published list names, none when there is none (or it is not
// readable: its parts then go).
std::set<std::string> ListedParts(const std::string& folder) {
  std::ifstream in(folder + "/" + kUpdateTimeFileName, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  std::set<std::string> parts;
  std::istringstream lines(text.str());
  // Only lines starting "Parts=" count; each comma-separated name loses trailing CR and spaces, so
  // CRLF files parse, and anything not a SHA-256 hex name is dropped.
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Parts=", 0) != 0) continue;
    std::istringstream list(line.substr(6));
    for (std::string part; std::getline(list, part, ',');) {
      while (!part.empty() && (part.back() == '\r' || part.back() == ' ')) part.pop_back();
      if (IsSha256Hex(part)) parts.insert(part);
    }
  }
  return parts;
}

// Removes the stored parts no list names; how many went.
int PruneParts(const std::string& folder, const std::set<std::string>& keep) {
  int removed = 0;
  std::error_code ec;
  // Stops quietly at the first directory error; names not shaped as a hash and anything not a
  // regular file are never touched, and a failed removal is not counted.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsSha256Hex(name) || keep.count(name) != 0 || !it->is_regular_file()) continue;
    std::error_code removeEc;
    if (fs::remove(it->path(), removeEc)) ++removed;
  }
  return removed;
}

}  // namespace

bool PublishUpdate(const Options& options, std::string* summary, std::vector<std::string>* leftOut,
                   std::string* error) {
  const fs::path source(options.publishDir);
  const std::string folder = UpdateFolder(options);
  std::error_code ec;
  if (!fs::is_directory(source, ec)) {
    *error = options.publishDir + ": not a folder";
    return false;
  }
  UpdateManifest manifest;
  if (options.updateTime.empty()) {
    manifest.updateTime = DateTime::now().toString();
  } else if (const auto time = DateTime::parse(options.updateTime)) {
    manifest.updateTime = time->toString();
  } else {
    *error = "--update-time needs YYYY-MM-DD or \"YYYY-MM-DD hh:nn:ss\"";
    return false;
  }
  // Parts and UpdateTime.ini are written straight into this folder, so it must exist first.
  fs::create_directories(folder, ec);
  if (ec) {
    *error = folder + ": " + ec.message();
    return false;
  }

  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    // Relative with '/' separators, the form LeftOutBecause expects.
    const std::string path = it->path().lexically_relative(source).generic_string();
    if (const std::string why = LeftOutBecause(path); !why.empty()) {
      leftOut->push_back("left out " + path + " (" + why + ")");
      continue;
    }
    files.push_back(it->path());
  }
  if (ec) {
    *error = options.publishDir + ": " + ec.message();
    return false;
  }
  if (files.empty()) {
    *error = options.publishDir + ": no files to publish";
    return false;
  }
  // Sorted so the same folder always yields its files in the same manifest order, whatever order
  // the directory walk gave.
  std::sort(files.begin(), files.end());
  std::sort(leftOut->begin(), leftOut->end());

  Counts counts;
  for (const fs::path& file : files) {
    UpdateFileEntry entry;
    const fs::path relative = file.lexically_relative(source);
    entry.name = relative.filename().string();
    entry.folder = relative.parent_path().generic_string();
    struct stat st {};
    // Executable when the owner's execute bit is set; a failed stat counts as not executable.
    entry.executable = ::stat(file.c_str(), &st) == 0 && (st.st_mode & S_IXUSR) != 0;
    if (!AddFile(file, folder, &entry, &counts, error)) return false;
    // Checked after the file's parts are stored, so a rejected file fails the publication before
    // UpdateTime.ini is touched.
    if (const std::string why = CheckUpdateEntry(entry); !why.empty()) {
      *error = file.string() + ": " + why;
      return false;
    }
    manifest.files.push_back(std::move(entry));
  }

  // Read before UpdateTime.ini is replaced, so the parts of the list being replaced stay for
  // updates still fetching them.
  std::set<std::string> keep = ListedParts(folder);
  const auto text = ToGbk(FormatUpdateManifest(manifest), error);
  // Written only after every file's parts are stored, so the new list names only parts the folder
  // already holds.
  if (!text || !ReplaceFile(folder + "/" + kUpdateTimeFileName, *text, error)) return false;
  for (const UpdateFileEntry& e : manifest.files) keep.insert(e.parts.begin(), e.parts.end());
  const int removed = PruneParts(folder, keep);
  *summary = "published " + std::to_string(manifest.files.size()) + " files (" + std::to_string(counts.bytes) +
             " bytes, " + std::to_string(counts.newParts) + " new parts, " + std::to_string(removed) +
             " parts no list names removed) as " + manifest.updateTime + " in " + folder;
  return true;
}

}  // namespace marlo::topupd
