// The updater's folder in the program's directory (.calder): the new files
// staged under new/, the replaced files set aside under old/, the journal of
// a swap in progress, and the lock that one updater holds while it works.
#pragma once

#include <memory>
#include <string>

namespace marlo::updatekit {

class WorkArea {
 public:
  explicit WorkArea(std::string programDir);

  const std::string& programDir() const { return programDir_; }
  const std::string& dir() const { return dir_; }
  // Paths of a file given by its path under the program's directory.
  std::string target(const std::string& path) const { return programDir_ + "/" + path; }
  std::string staged(const std::string& path) const { return dir_ + "/new/" + path; }
  std::string aside(const std::string& path) const { return dir_ + "/old/" + path; }
  std::string journal() const { return dir_ + "/journal"; }

  // Removes the staged and set-aside files and the journal; the lock stays.
  void clear() const;

 private:
  std::string programDir_;
  std::string dir_;
};

// The work area's lock, held until destroyed. Released by the system when
// the process ends in any way, so a killed updater never leaves it taken.
class WorkAreaLock {
 public:
  // The lock, or nullptr when another process holds it (or, with create
  // false, when there is no work area at all).
  static std::unique_ptr<WorkAreaLock> tryTake(const WorkArea& area, bool create);
  ~WorkAreaLock();
  WorkAreaLock(const WorkAreaLock&) = delete;
  WorkAreaLock& operator=(const WorkAreaLock&) = delete;

 private:
  explicit WorkAreaLock(int fd) : fd_(fd) {}
  int fd_;
};

// Flushes a directory's entries (renames, removals) to disk.
void SyncDirectory(const std::string& path);

}  // namespace marlo::updatekit
