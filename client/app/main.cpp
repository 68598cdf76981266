// marlo, the counter program.
#include <QApplication>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "calder/swap/swap.h"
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
  // An update killed in the middle of its swap is undone before anything
  // else; the program then starts afresh as the version now on disk (by its
  // path: the running file may be the new one, just moved away).
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  if (marlo::calder::RecoverInterruptedUpdate(marlo::ProgramDirectory(), nullptr) ==
      marlo::calder::Recovery::RolledBack)
    execv(self.c_str(), argv);
  marlo::PrepareProcess();
  QApplication app(argc, argv);
  marlo::SetUpApplication(app);
  // Each part of the program registers the windows its actions open.
  marlo::RegisterShellWindows(marlo::Windows());
  marlo::RegisterPaymentWindows(marlo::Windows());
  marlo::RegisterRecordWindows(marlo::Windows());
  marlo::RegisterMarketWindows(marlo::Windows());
  marlo::TieWindows(marlo::Windows());
  return marlo::RunProgram(app);
}
