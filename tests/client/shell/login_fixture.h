// A program directory with its CliSet.ini, a fresh topupd, and a login
// window on them, as the program starts.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>
#include <regex>
#include <string>

#include "client/core/data/pub_data.h"
#include "client/core/settings/cliset.h"
#include "client/core/state/client_state.h"
#include "client/shell/login/login_form.h"
#include "event_loop.h"
#include "temp_dir.h"
#include "tessin/tessin.h"
#include "tessin_client.h"
#include "test_boxes.h"
#include "topupd_process.h"

namespace marlo::test {

// Writes each given key into the CliSet section of the program directory's ini and leaves other
// keys as they are, so a test can call it after the constructor to override single entries such as
// CAFile.
inline void WriteCliSet(const TempDir& dir, const std::map<std::string, std::string>& keys) {
  IniFile ini(CliSetPath(dir.path()));
  for (const auto& [key, value] : keys) ini.writeString(kCliSetSection, key, value);
}

inline std::string ReadCliSet(const TempDir& dir, const std::string& key) {
  const IniFile ini(CliSetPath(dir.path()));
  return ini.readString(kCliSetSection, key, "<none>");
}

// When no child has that object name, the failure is recorded with the name and null is still
// returned, so the caller decides whether to go on.
template <class W>
W* Find(QWidget* window, const char* name) {
  W* w = window->findChild<W*>(QLatin1String(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

class LoginSetup {
 public:
  // Members are built in declaration order, so topupd is running before the body writes its ports.
  // The body drops any library connection and global state left by a previous test, creates the
  // client database from DRJF.xml, and points CliSet at the loopback server with a 3 second read
  // time-out and the server's CA file, all before the window that reads them opens.
  explicit LoginSetup(std::vector<std::string> serverOptions = {}) : server(std::move(serverOptions)) {
    UseFixedFingerprint();
    CloseAPI(true);
    State().reset();
    data.create({std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml", dir.file("clidata.db")}, {});
    WriteCliSet(dir, {{"ServerAdress", "127.0.0.1"},
                      {"Port", std::to_string(server.mainPort())},
                      {"MesPort", std::to_string(server.messagePort())},
                      {"ReadTimeOut", "3"},
                      {"ServerType", "0"},
                      {"CAFile", server.caFile()}});
  }
  // The window goes first, then the library, then the fixture waits up to 10 seconds for the
  // update worker to clear itself.
  ~LoginSetup() {
    form.reset();
    CloseAPI(true);
    // The update check ends by itself; wait for it so the next test starts clean.
    WaitUntil([] { return State().workers.updateFromWeb.isNull(); }, 10000);
  }

  // Opens the window; with waitForOk, until the update check let the OK button go.
  TLoginForm& open(bool waitForOk = true, int updatePort = -1) {
    // An updatePort of -1 or less means topupd's own update port; tests pass a SilentServer's port
    // instead. The short time-outs keep a silent update server from stalling the test for long.
    LoginFormOptions options;
    options.programDir = dir.path();
    options.update.port = updatePort >= 0 ? updatePort : server.updatePort();
    options.update.connectTimeoutMs = 2000;
    options.update.readTimeoutMs = 300;
    options.update.stepMs = 5;
    // The lambda reads the member each time it is called, so a test may change localAddresses
    // before the window asks for them.
    options.localAddresses = [this] { return localAddresses; };
    form = std::make_unique<TLoginForm>(options);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    if (waitForOk) {
      // Without this wait, a click on OK could arrive while the button is still disabled and be
      // ignored.
      EXPECT_TRUE(WaitUntil([this] { return button("btnOk")->isEnabled(); }));
    }
    return *form;
  }

  QPushButton* button(const char* name) const { return Find<QPushButton>(form.get(), name); }
  QLineEdit* edit(const char* name) const { return Find<QLineEdit>(form.get(), name); }

  // Types the operator number and password and presses OK.
  void logIn(const std::string& user, const std::string& password) {
    // keyClicks appends, so each field is cleared first, for example when LastLoginNo has
    // prefilled the operator number.
    edit("edtUserNo")->clear();
    QTest::keyClicks(edit("edtUserNo"), QString::fromStdString(user));
    edit("EdtPW")->clear();
    QTest::keyClicks(edit("EdtPW"), QString::fromStdString(password));
    QTest::mouseClick(button("btnOk"), Qt::LeftButton);
  }

  // Closed means hidden, not destroyed: result() and failedLogins() stay readable afterwards.
  bool closed() const { return !form->isVisible(); }

  // The verification code topupd issued most recently.
  std::string lastCode() const {
    // The whole log is scanned and the last match kept. For example, a log with "verification code
    // AB12" and then "verification code 9x" gives "9x". With no match the result is empty.
    const std::string log = server.log();
    static const std::regex code("verification code ([0-9A-Za-z]+)");
    std::string found;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), code); it != std::sregex_iterator(); ++it)
      found = (*it)[1];
    return found;
  }

  // Destruction runs in reverse order, so the window and the responder go before the database, the
  // directory and finally topupd.
  TopupdProcess server;
  TempDir dir;
  TdmPubData data;
  BoxScope boxes;
  std::vector<std::string> localAddresses{"192.168.1.23"};
  std::unique_ptr<TLoginForm> form;
};

}  // namespace marlo::test
