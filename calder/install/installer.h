// One run of the updater: the version listed in UpdateTime.ini is fetched
// part by part from the update server into staging, each part and each file
// checked against its SHA-256, System.ini staged with the new BBUpdate, and
// everything swapped in at once. Any failure before the swap's commit leaves
// the installed files as they were.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace marlo::calder {

struct InstallerOptions {
  std::string programDir;
  int port = 8695;
  int connectTimeoutMs = 30000;
  int readTimeoutMs = 60000;
};

struct InstallProgress {
  enum class Stage { Connecting, Downloading, Installing };
  Stage stage = Stage::Connecting;
  int file = 0;               // 1-based, of files (the ones to fetch)
  int files = 0;
  std::string name;           // path under the program's directory
  uint64_t bytes = 0;         // fetched so far, of totalBytes
  uint64_t totalBytes = 0;
};

class Installer {
 public:
  using ProgressHandler = std::function<void(const InstallProgress&)>;

  Installer(InstallerOptions options, ProgressHandler progress);

  // True when the new version is in place, System.ini holds its time and
  // UpdateTime.ini is gone. Otherwise *error says why, for the operator.
  bool run(std::string* error);

  // Asks a run in progress to give up before its swap (any thread).
  void cancel() { cancelled_ = true; }

  // After run: whether the installed version is as it was before (always so
  // after a success or a failure before the swap). False when undoing a swap
  // failed: what is left of it is undone at the program's next start.
  bool intact() const { return intact_; }

 private:
  InstallerOptions options_;
  ProgressHandler progress_;
  std::atomic<bool> cancelled_{false};
  bool intact_ = true;
};

// "1.5 MB", "12.0 KB".
std::string SizeText(uint64_t bytes);

}  // namespace marlo::calder
