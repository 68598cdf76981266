#include "updatekit/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>

#include "updatekit/work_area.h"

namespace marlo::updatekit {
namespace {

// The lock file, opened (and made with its folder when missing); -1 when it
// cannot be.
int OpenLockFile(const std::string& programDir) {
  const WorkArea area(programDir);
  std::error_code ec;
  std::filesystem::create_directories(area.dir(), ec);
  const std::string path = area.dir() + "/folder.lock";
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

bool Lock(int fd, int how) {
  for (;;) {
    if (::flock(fd, how | LOCK_NB) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

std::unique_ptr<FolderHold> FolderHold::ForProgram(const std::string& programDir) {
  const int fd = OpenLockFile(programDir);
  if (fd >= 0 && !Lock(fd, LOCK_SH)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FolderHold>(new FolderHold(fd));
}

std::unique_ptr<FolderHold> FolderHold::ForUpdate(const std::string& programDir, Holder* holder) {
  *holder = Holder::Nobody;
  const int fd = OpenLockFile(programDir);
  if (fd < 0) return nullptr;
  if (Lock(fd, LOCK_EX)) return std::unique_ptr<FolderHold>(new FolderHold(fd));
  // Programs share the lock, an updater has it alone: a shared lock that can
  // be had says only programs hold it.
  *holder = Lock(fd, LOCK_SH) ? Holder::Program : Holder::Updater;
  ::close(fd);
  return nullptr;
}

FolderHold::~FolderHold() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace marlo::updatekit
