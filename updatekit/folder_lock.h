// One program at a time during an update: every running program shares its
// directory, an updater installing into it has it alone. The hold is an
// advisory lock (flock) on a file in the updater's work area, so a process
// that ends in any way, a crash included, lets go of it.
#pragma once

#include <memory>
#include <string>

namespace marlo::updatekit {

class FolderHold {
 public:
  enum class Holder { Nobody, Program, Updater };

  // The program's share for its whole run; nullptr while an updater has the
  // directory. A directory where no lock file can be made (read-only) gives a
  // hold that holds nothing: no updater can work there either.
  static std::unique_ptr<FolderHold> ForProgram(const std::string& programDir);

  // The updater's hold; nullptr when the directory is not free, with who has
  // it in *holder (Nobody: the lock file cannot be made).
  static std::unique_ptr<FolderHold> ForUpdate(const std::string& programDir, Holder* holder);

  ~FolderHold();
  FolderHold(const FolderHold&) = delete;
  FolderHold& operator=(const FolderHold&) = delete;

 private:
  explicit FolderHold(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace marlo::updatekit
