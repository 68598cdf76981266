/*
 * Builds the start-up steps for RunClient: the login dialog, the maximised main window created
 * after it, and the application's event loop. Start-up errors reach the operator through an error
 * box.
 */
#include "client/app/run_program.h"

#include <QApplication>

#include <memory>

#include "client/core/state/lifecycle.h"
#include "client/platform/message_boxes.h"
#include "client/app/startup_probe.h"
#include "client/shell/login/login_form.h"
#include "client/shell/main/main_form.h"

namespace marlo {

int RunProgram(QApplication& app) {
  TdmPubData data;
  std::unique_ptr<TMainForm> mainForm;
  StartupSteps steps;
  steps.login = [] {
    TLoginForm login;
    // Armed just before exec, so the probe's zero-delay timer fires inside the login dialog's own
    // loop.
    ArmStartupProbe();
    return login.exec() == QDialog::Accepted;
  };
  steps.createMainWindow = [&] {
    mainForm = std::make_unique<TMainForm>();
    mainForm->showMaximized();
  };
  steps.runLoop = [&] { return app.exec(); };
  return RunClient(data, DefaultPubDataPaths(),
                   [](const std::string& text) { ui::ErrorBox(QString::fromStdString(text)); }, steps);
}

}  // namespace marlo
