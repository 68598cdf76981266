/*
 * Locates the updater's folder under the program's directory, clears it, guards it with a file
 * lock, and flushes directory entries. The lock is an exclusive, non-blocking flock on a "lock"
 * file inside the folder, held for as long as the descriptor stays open.
 */
#include "updatekit/work_area.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "updatekit/update_manifest.h"

namespace marlo::updatekit {

WorkArea::WorkArea(std::string programDir)
    : programDir_(std::move(programDir)), dir_(programDir_ + "/" + kUpdateWorkFolder) {}

void WorkArea::clear() const {
  std::error_code ec;
  std::filesystem::remove(journal(), ec);
  std::filesystem::remove(journal() + ".tmp", ec);
  std::filesystem::remove_all(dir_ + "/new", ec);
  // Errors are swallowed through ec, so items that are already gone are skipped quietly.
  std::filesystem::remove_all(dir_ + "/old", ec);
}

std::unique_ptr<WorkAreaLock> WorkAreaLock::tryTake(const WorkArea& area, bool create) {
  std::error_code ec;
  if (create) std::filesystem::create_directories(area.dir(), ec);
  // When create is false, a missing folder yields nullptr and nothing is created.
  if (!std::filesystem::is_directory(area.dir(), ec)) return nullptr;
  const std::string path = area.dir() + "/lock";
  // O_CREAT makes the lock file on first use; clear never removes it.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  // LOCK_NB makes this fail at once instead of waiting when another holder has the lock.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<WorkAreaLock>(new WorkAreaLock(fd));
}

WorkAreaLock::~WorkAreaLock() { ::close(fd_); }

void SyncDirectory(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace marlo::updatekit
