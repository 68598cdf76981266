#include "updatekit/clerk_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace marlo::updatekit {
namespace {

constexpr ClerkFile kClerkFiles[] = {
    // The local database: number ranges, marketplace orders, the sale journal,
    // with SQLite's files beside it.
    {"clidata.db", "templates/clidata.db"},
    {"clidata.db-wal", nullptr},
    {"clidata.db-shm", nullptr},
    {"clidata.db-journal", nullptr},
    // Settings, the installed version's time, the key of the marketplace password.
    {"CliSet.ini", nullptr},
    {"CliSet.key", nullptr},
    {"System.ini", nullptr},
    // The receipt as laid out in the designer, and the receipts printed to files.
    {"Report/PayMoney.rpt", "templates/PayMoney.rpt"},
    {"Receipts/", nullptr},
    // Column layouts the grids saved.
    {"CLI_*.ini", nullptr},
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool Matches(std::string_view pattern, std::string_view path) {
  if (pattern.ends_with('/')) return path.size() > pattern.size() && SameText(path.substr(0, pattern.size()), pattern);
  const size_t star = pattern.find('*');
  if (star == std::string_view::npos) return SameText(pattern, path);
  const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
  if (path.size() < head.size() + tail.size()) return false;
  const std::string_view middle = path.substr(head.size(), path.size() - head.size() - tail.size());
  return SameText(path.substr(0, head.size()), head) && SameText(path.substr(path.size() - tail.size()), tail) &&
         middle.find('/') == std::string_view::npos;
}

namespace fs = std::filesystem;

// The stock file copied beside the target and linked in under its name: a
// file that appeared meanwhile is kept, and the target is whole or absent.
std::string PlaceCopy(const std::string& stock, const std::string& target) {
  std::error_code ec;
  fs::create_directories(fs::path(target).parent_path(), ec);
  const std::string temp = target + ".stock";
  fs::copy_file(stock, temp, fs::copy_options::overwrite_existing, ec);
  if (ec) return target + "：" + ec.message();
  if (const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  std::string why;
  if (::link(temp.c_str(), target.c_str()) != 0 && errno != EEXIST) why = target + "：" + std::strerror(errno);
  ::unlink(temp.c_str());
  return why;
}

}  // namespace

std::span<const ClerkFile> ClerkFiles() { return kClerkFiles; }

bool IsClerkFile(std::string_view path) {
  for (const ClerkFile& f : kClerkFiles) {
    if (Matches(f.path, path)) return true;
  }
  return false;
}

std::string PlaceMissingClerkFiles(const std::string& programDir) {
  std::string failures;
  for (const ClerkFile& f : kClerkFiles) {
    if (f.stock == nullptr) continue;
    const std::string target = programDir + "/" + f.path;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    const std::string why = PlaceCopy(programDir + "/" + f.stock, target);
    if (!why.empty()) failures += (failures.empty() ? "" : "\n") + why;
  }
  return failures;
}

}  // namespace marlo::updatekit
