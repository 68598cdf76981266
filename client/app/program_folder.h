// The program's directory at start, before anything else: the program's share
// of it for the whole run (no updater installs meanwhile, and none running
// lets it start), the undo of a swap an update left cut off, and the clerk's
// files placed from their stock copies on the first start.
#pragma once

#include <memory>
#include <string>

#include "updatekit/folder_lock.h"

namespace marlo {

struct ProgramFolder {
  std::unique_ptr<updatekit::FolderHold> hold;  // null: an updater has the directory
  bool rolledBack = false;                      // program files changed back: start afresh
  std::string problem;                          // for the operator; "" when none
};

// Before the application object exists.
ProgramFolder TakeProgramFolder(const std::string& programDir);

// After the application is set up: shows the problem, if any. False when the
// program must not go on.
bool TellFolderProblem(const ProgramFolder& folder);

}  // namespace marlo
