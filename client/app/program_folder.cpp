/*
 * Takes the program's share of its directory and undoes an interrupted update before the program
 * starts. TellFolderProblem later shows what went wrong and decides whether the program may still
 * run.
 */
#include "client/app/program_folder.h"

#include <QString>

#include <cstdio>

#include "client/platform/message_boxes.h"
#include "updatekit/clerk_files.h"
#include "updatekit/swap.h"

namespace marlo {

ProgramFolder TakeProgramFolder(const std::string& programDir) {
  ProgramFolder folder;
  folder.hold = updatekit::FolderHold::ForProgram(programDir);
  // Without the hold, an update owns the directory: the problem is set, and the null hold makes
  // TellFolderProblem return false.
  if (!folder.hold) {
    folder.problem = "系统正在升级，请在升级完成后再启动程序。";
    return folder;
  }
  std::string why;
  switch (updatekit::RecoverInterruptedUpdate(programDir, &why)) {
    case updatekit::Recovery::RolledBack:
      folder.rolledBack = true;
      // Returns early because the caller restarts as the version now on disk; that start places
      // the clerk's files.
      return folder;
    case updatekit::Recovery::Failed:
      // The journal stays: the next start tries again.
      folder.problem = "上次升级未完成，原来的版本未能恢复：" + why + "\n请与服务商联系！";
      break;
    case updatekit::Recovery::Nothing:
      break;
  }
  if (const std::string missing = updatekit::PlaceMissingClerkFiles(programDir); !missing.empty())
    std::fprintf(stderr, "marlo: stock files not placed:\n%s\n", missing.c_str());
  return folder;
}

bool TellFolderProblem(const ProgramFolder& folder) {
  if (folder.problem.empty()) return true;
  std::fprintf(stderr, "marlo: %s\n", folder.problem.c_str());
  ui::ErrorBox(QString::fromStdString(folder.problem), QStringLiteral("系统提示"));
  // A failed recovery is shown, but the program may still run, since it holds the directory.
  return folder.hold != nullptr;
}

}  // namespace marlo
