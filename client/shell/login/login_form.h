// TLoginForm, the first window: reads CliSet.ini, offers the servers, holds
// the OK button back until the update check has answered (or 30 s passed),
// starts the library against the chosen server, logs in (with the
// verification-code step), and on success fills the client state and closes
// with Accepted. Three failed logins, a refused code or an accepted update
// close it rejected, which ends the program.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/update/update_from_web.h"
#include "common/records.h"

namespace Ui {
class TLoginForm;
}

namespace marlo {

struct LoginFormOptions {
  std::string programDir;  // empty: the program's directory
  UpdateOptions update;    // its programDir follows programDir
  // This computer's IPv4 addresses for the route set-up; empty: ask the system.
  std::function<std::vector<std::string>()> localAddresses;
  // Logging in again from the running program, after the server lost the
  // login: the same server and the library as it is (no start, no close),
  // no route set-up and no update check.
  bool relogin = false;
};

class TLoginForm final : public QDialog {
  Q_OBJECT
 public:
  explicit TLoginForm(LoginFormOptions options = {}, QWidget* parent = nullptr);
  ~TLoginForm() override;
  TLoginForm(const TLoginForm&) = delete;
  TLoginForm& operator=(const TLoginForm&) = delete;

  int failedLogins() const { return failedLogins_; }
  int countdown() const { return countdown_; }
  // True when the window ended the program (three failed logins, a refused
  // verification code, an update accepted) rather than the operator.
  bool endedProgram() const { return endedProgram_; }

 public slots:
  void btnOkClick();
  void tiUpdateTimer();
  void OnUpdateNotify(int kind, const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  // Closing: detaches the update check and, unless the login succeeded,
  // closes the library. Refused while a server call runs.
  void done(int result) override;

 private:
  void FormShow();
  void fillServerList();
  void setUpRoutes();
  void startUpdateCheck();
  void enableOk();
  bool askVerificationCode(int32_t accountId);
  void loginSucceeded(const QString& userNo, const QString& password, const LoginReply& reply);
  void endProgram();
  std::string programDir() const;

  std::unique_ptr<Ui::TLoginForm> ui;
  LoginFormOptions options_;
  QTimer tiUpdate;
  int failedLogins_ = 0;
  int countdown_ = 30;
  std::string lastLoginNo_;
  std::vector<std::string> localAddresses_;
  QPointer<TUpdateFromWeb> update_;
  bool shown_ = false;
  bool busy_ = false;
  bool endedProgram_ = false;
};

}  // namespace marlo
