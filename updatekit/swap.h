// Installing staged files by rename. Before the first rename a journal lists
// every file and whether it replaces one; each replaced file is renamed into
// old/ and the staged one renamed into its place. Removing the journal
// commits the swap. Until then, rolling back renames everything back, so an
// updater killed at any point leaves, after the next start's roll-back, the
// old files exactly as they were.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "updatekit/work_area.h"

namespace marlo::updatekit {

// Called after each rename: how many are done of how many.
using SwapProgress = std::function<void(size_t done, size_t total)>;

enum class SwapResult {
  Installed,       // the new files stand, the work area is cleared
  RolledBack,      // failed, and every file is back as it was
  RollBackFailed,  // failed, and so did a roll-back step: the journal and the
                   // files set aside stay for the next start to finish it
};

// Swaps the staged files (paths under the program's directory) in, in the
// order given, and commits. On a failure it rolls back, with the reason in
// *error. The caller holds the work area's lock.
SwapResult SwapIn(const WorkArea& area, const std::vector<std::string>& paths, const SwapProgress& progress,
                  std::string* error);

enum class Recovery {
  Nothing,     // no swap was interrupted
  RolledBack,  // an interrupted swap was undone: program files changed back
  Failed,      // a roll-back step failed; the journal stays for the next try
};

// Undoes an interrupted swap and clears the work area. The caller holds the
// work area's lock.
Recovery RollBackAndClear(const WorkArea& area, std::string* error);

// For the program's start: takes the lock (an updater at work keeps it, and
// is left alone), then RollBackAndClear. Without a work area it does nothing.
Recovery RecoverInterruptedUpdate(const std::string& programDir, std::string* error);

}  // namespace marlo::updatekit
