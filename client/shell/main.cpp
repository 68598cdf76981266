// marlo, the counter program.
#include <QApplication>

#include <unistd.h>

#include "calder/swap/swap.h"
#include "client/core/state/program_dir.h"
#include "client/records/record_windows.h"
#include "client/shell/app/application_setup.h"
#include "client/shell/app/run_program.h"
#include "client/shell/main/shell_windows.h"
#include "client/shell/main/window_registry.h"

int main(int argc, char** argv) {
  // An update killed in the middle of its swap is undone before anything
  // else; the program then starts afresh as the version now on disk.
  if (marlo::calder::RecoverInterruptedUpdate(marlo::ProgramDirectory(), nullptr) ==
      marlo::calder::Recovery::RolledBack)
    execv("/proc/self/exe", argv);
  marlo::PrepareProcess();
  QApplication app(argc, argv);
  marlo::SetUpApplication(app);
  // Each part of the program registers the windows its actions open.
  marlo::RegisterShellWindows(marlo::Windows());
  marlo::RegisterRecordWindows(marlo::Windows());
  return marlo::RunProgram(app);
}
