// marlo, the counter program.
#include <QApplication>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "client/app/program_folder.h"
#include "client/app/run_program.h"
#include "client/app/window_ties.h"
#include "client/core/state/program_dir.h"
#include "client/market/market_windows.h"
#include "client/payment/payment_windows.h"
#include "client/records/record_windows.h"
#include "client/shell/app/application_setup.h"
#include "client/shell/main/shell_windows.h"
#include "client/shell/main/window_registry.h"

int main(int argc, char** argv) {
  // Before anything else: the program's share of its directory, and the undo
  // of an update killed in the middle of its swap. The program then starts
  // afresh as the version now on disk (by its path: the running file may be
  // the new one, just moved away).
  const marlo::ProgramFolder folder = marlo::TakeProgramFolder(marlo::ProgramDirectory());
  if (folder.rolledBack) {
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    execv(self.c_str(), argv);
  }
  marlo::PrepareProcess();
  QApplication app(argc, argv);
  marlo::SetUpApplication(app);
  if (!marlo::TellFolderProblem(folder)) return 1;
  // Each part of the program registers the windows its actions open.
  marlo::RegisterShellWindows(marlo::Windows());
  marlo::RegisterPaymentWindows(marlo::Windows());
  marlo::RegisterRecordWindows(marlo::Windows());
  marlo::RegisterMarketWindows(marlo::Windows());
  marlo::TieWindows(marlo::Windows());
  return marlo::RunProgram(app);
}
