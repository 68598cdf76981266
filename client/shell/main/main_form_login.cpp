// The main window when the server has lost the login: one question, then
// the login window again over the running program.
#include <QDateTime>
#include <QLabel>

#include "client/core/state/client_state.h"
#include "client/core/workers/check_net_state.h"
#include "client/platform/message_boxes.h"
#include "client/shell/login/login_form.h"
#include "client/shell/main/main_form.h"

namespace marlo {

void TMainForm::OnLoginExpired() {
  if (closing_ || reloginOpen_) return;
  reloginOpen_ = true;
  const bool again = ui::AskYesNo(QStringLiteral("登录已失效，请重新登入\n是否返回登入窗口？"), false, QString(), this);
  bool endProgram = false;
  if (again) {
    LoginFormOptions options;
    options.programDir = options_.programDir;
    options.relogin = true;
    TLoginForm login(options, this);
    if (login.exec() == QDialog::Accepted) {
      stpLoginTime->setText(QStringLiteral("登入时间：") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
      RefreshAccountFigures(State());
    }
    endProgram = login.endedProgram();
  }
  reloginOpen_ = false;
  if (endProgram) {
    // The login window has said that the program ends.
    closing_ = true;
    FormClose();
    close();
  }
}

}  // namespace marlo
