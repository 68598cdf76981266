#include "server/publish_update.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/datetime.h"
#include "common/gbk.h"
#include "common/replace_file.h"
#include "common/sha256.h"
#include "common/update_manifest.h"
#include "server/options.h"

namespace marlo::topupd {
namespace {

namespace fs = std::filesystem;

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
  std::string part(kUpdatePartSize, '\0');
  while (in) {
    in.read(part.data(), static_cast<std::streamsize>(part.size()));
    const auto size = static_cast<size_t>(in.gcount());
    if (size == 0) break;
    const std::string_view bytes(part.data(), size);
    const std::string hash = Sha256Hex(bytes);
    whole.add(bytes);
    entry->parts.push_back(hash);
    entry->size += size;
    const std::string stored = folder + "/" + hash;
    if (Sha256OfFile(stored) != hash) {
      if (!ReplaceFile(stored, bytes, error)) return false;
      ++counts->newParts;
    }
  }
  if (in.bad()) {
    *error = file.string() + ": cannot read";
    return false;
  }
  entry->sha256 = whole.hex();
  counts->bytes += entry->size;
  return true;
}

}  // namespace

bool PublishUpdate(const Options& options, std::string* summary, std::string* error) {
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
  fs::create_directories(folder, ec);
  if (ec) {
    *error = folder + ": " + ec.message();
    return false;
  }

  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file()) files.push_back(it->path());
  }
  if (ec) {
    *error = options.publishDir + ": " + ec.message();
    return false;
  }
  if (files.empty()) {
    *error = options.publishDir + ": no files to publish";
    return false;
  }
  std::sort(files.begin(), files.end());

  Counts counts;
  for (const fs::path& file : files) {
    UpdateFileEntry entry;
    const fs::path relative = file.lexically_relative(source);
    entry.name = relative.filename().string();
    entry.folder = relative.parent_path().generic_string();
    struct stat st {};
    entry.executable = ::stat(file.c_str(), &st) == 0 && (st.st_mode & S_IXUSR) != 0;
    if (!AddFile(file, folder, &entry, &counts, error)) return false;
    if (const std::string why = CheckUpdateEntry(entry); !why.empty()) {
      *error = file.string() + ": " + why;
      return false;
    }
    manifest.files.push_back(std::move(entry));
  }

  const auto text = ToGbk(FormatUpdateManifest(manifest), error);
  if (!text || !ReplaceFile(folder + "/" + kUpdateTimeFileName, *text, error)) return false;
  *summary = "published " + std::to_string(manifest.files.size()) + " files (" + std::to_string(counts.bytes) +
             " bytes, " + std::to_string(counts.newParts) + " new parts) as " + manifest.updateTime + " in " + folder;
  return true;
}

}  // namespace marlo::topupd
