// marlo, the counter program.
#include <QApplication>

#include "client/market/market_windows.h"
#include "client/records/record_windows.h"
#include "client/shell/app/application_setup.h"
#include "client/shell/app/run_program.h"
#include "client/shell/main/shell_windows.h"
#include "client/shell/main/window_registry.h"

int main(int argc, char** argv) {
  marlo::PrepareProcess();
  QApplication app(argc, argv);
  marlo::SetUpApplication(app);
  // Each part of the program registers the windows its actions open.
  marlo::RegisterShellWindows(marlo::Windows());
  marlo::RegisterRecordWindows(marlo::Windows());
  marlo::RegisterMarketWindows(marlo::Windows());
  return marlo::RunProgram(app);
}
