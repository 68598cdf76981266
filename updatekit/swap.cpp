#include "updatekit/swap.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace marlo::updatekit {
namespace {

namespace fs = std::filesystem;

constexpr char kJournalHeader[] = "calder swap 1";

struct Entry {
  bool replaces;     // a file was there and is set aside
  std::string path;  // under the program's directory
};

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + "：" + std::strerror(errno);
  return false;
}

bool Rename(const std::string& from, const std::string& to, std::string* error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  return Fail(error, "无法移动文件 " + from);
}

bool MakeParent(const std::string& path, std::string* error) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (!ec) return true;
  if (error) *error = "无法建立目录 " + fs::path(path).parent_path().string() + "：" + ec.message();
  return false;
}

// Written beside and renamed into place, flushed first: the journal is whole
// or absent.
bool WriteJournal(const WorkArea& area, const std::vector<Entry>& entries, std::string* error) {
  const std::string temp = area.journal() + ".tmp";
  std::string text = std::string(kJournalHeader) + "\n";
  for (const Entry& e : entries) text += std::string(e.replaces ? "R " : "N ") + e.path + "\n";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "无法写入 " + temp);
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) return Fail(error, "无法写入 " + temp);
  if (!Rename(temp, area.journal(), error)) return false;
  SyncDirectory(area.dir());
  return true;
}

// The journal's entries; false when it is unreadable or not ours.
bool ReadJournal(const WorkArea& area, std::vector<Entry>* entries) {
  std::ifstream in(area.journal());
  std::string line;
  if (!std::getline(in, line) || line != kJournalHeader) return false;
  while (std::getline(in, line)) {
    if (line.size() < 3 || (line[0] != 'R' && line[0] != 'N') || line[1] != ' ') return false;
    entries->push_back({line[0] == 'R', line.substr(2)});
  }
  return true;
}

// Puts one file back as it was before the swap. Each step looks at what is
// on disk, so running it again after an interruption is harmless.
bool Undo(const WorkArea& area, const Entry& e, bool* changed, std::string* error) {
  const std::string target = area.target(e.path);
  if (e.replaces) {
    // The old file is aside once the swap got that far; it goes back over
    // whatever is in its place.
    if (!Exists(area.aside(e.path))) return true;
    *changed = true;
    return Rename(area.aside(e.path), target, error);
  }
  // A file that is new with this version: back to staging if it was moved in.
  if (Exists(area.staged(e.path)) || !Exists(target)) return true;
  *changed = true;
  return Rename(target, area.staged(e.path), error);
}

bool UndoAll(const WorkArea& area, const std::vector<Entry>& entries, bool* changed, std::string* error) {
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    if (!Undo(area, *e, changed, error)) return false;
  }
  return true;
}

// After a failed step: everything back as it was, or as far as it went.
SwapResult Undone(const WorkArea& area, const std::vector<Entry>& entries, std::string* error) {
  bool changed = false;
  std::string why;
  if (!UndoAll(area, entries, &changed, &why)) {
    if (error) *error += "\n" + why;
    return SwapResult::RollBackFailed;
  }
  for (const Entry& e : entries) SyncDirectory(fs::path(area.target(e.path)).parent_path().string());
  ::unlink(area.journal().c_str());
  SyncDirectory(area.dir());
  area.clear();
  return SwapResult::RolledBack;
}

}  // namespace

SwapResult SwapIn(const WorkArea& area, const std::vector<std::string>& paths, const SwapProgress& progress,
                  std::string* error) {
  std::vector<Entry> entries;
  size_t total = 0;
  for (const std::string& path : paths) {
    const bool replaces = Exists(area.target(path));
    entries.push_back({replaces, path});
    total += replaces ? 2 : 1;
    if (!MakeParent(area.target(path), error) || (replaces && !MakeParent(area.aside(path), error)))
      return SwapResult::RolledBack;
  }
  if (!WriteJournal(area, entries, error)) return SwapResult::RolledBack;

  size_t done = 0;
  auto step = [&](const std::string& from, const std::string& to) {
    if (!Rename(from, to, error)) return false;
    if (progress) progress(++done, total);
    return true;
  };
  for (const Entry& e : entries) {
    const std::string target = area.target(e.path);
    if ((e.replaces && !step(target, area.aside(e.path))) || !step(area.staged(e.path), target))
      return Undone(area, entries, error);
  }
  for (const Entry& e : entries) SyncDirectory(fs::path(area.target(e.path)).parent_path().string());
  // The commit: from here on the new version stands. Without it the journal
  // would undo the swap at the next start, so it is undone now.
  if (::unlink(area.journal().c_str()) != 0) {
    Fail(error, "无法删除 " + area.journal());
    return Undone(area, entries, error);
  }
  SyncDirectory(area.dir());
  area.clear();
  return SwapResult::Installed;
}

Recovery RollBackAndClear(const WorkArea& area, std::string* error) {
  bool changed = false;
  if (Exists(area.journal())) {
    std::vector<Entry> entries;
    if (!ReadJournal(area, &entries)) {
      if (error) *error = "更新记录无法读取：" + area.journal();
      return Recovery::Failed;
    }
    if (!UndoAll(area, entries, &changed, error)) return Recovery::Failed;
    for (const Entry& e : entries) SyncDirectory(fs::path(area.target(e.path)).parent_path().string());
  }
  area.clear();
  return changed ? Recovery::RolledBack : Recovery::Nothing;
}

Recovery RecoverInterruptedUpdate(const std::string& programDir, std::string* error) {
  const WorkArea area(programDir);
  const auto lock = WorkAreaLock::tryTake(area, false);
  if (!lock) return Recovery::Nothing;
  return RollBackAndClear(area, error);
}

}  // namespace marlo::updatekit
