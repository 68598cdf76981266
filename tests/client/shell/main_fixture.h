// A logged-in session against a fresh topupd and a main window on it, as the
// login window leaves the program; the workers start only when asked.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "client/shell/login/login_logic.h"
#include "client/shell/main/main_form.h"
#include "client/shell/main/shell_windows.h"
#include "client/shell/main/window_registry.h"
#include "event_loop.h"
#include "temp_dir.h"
#include "tessin/tessin.h"
#include "tessin_client.h"
#include "test_boxes.h"
#include "topupd_process.h"

namespace marlo::test {

// Runs fn on the next modal dialog that opens (polling while the window
// waits in it), once.
class OnModal {
 public:
  explicit OnModal(std::function<void(QWidget*)> fn) : fn_(std::move(fn)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || done_) return;
      done_ = true;
      timer_.stop();
      fn_(modal);
    });
    timer_.start();
  }
  bool done() const { return done_; }

 private:
  std::function<void(QWidget*)> fn_;
  QTimer timer_;
  bool done_ = false;
};

class MainSetup {
 public:
  explicit MainSetup(const std::string& user = "8001", std::vector<std::string> serverOptions = {})
      : server(std::move(serverOptions)) {
    UseFixedFingerprint();
    CloseAPI(true);
    State().reset();
    RegisterShellWindows(Windows());
    data.create({std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml", dir.file("clidata.db")}, {});
    std::filesystem::create_directories(dir.file("Report"));
    std::filesystem::copy_file(std::string(MARLO_SOURCE_DIR) + "/client/platform/receipt/PayMoney.rpt",
                               dir.file("Report/PayMoney.rpt"));
    loggedIn = server.running() && InitAPI("127.0.0.1", server.mainPort(), 3, server.messagePort());
    uint8_t rc = 0xFF;
    const LoginReply reply = LogIn(user, kPassword, &rc);
    loggedIn = loggedIn && rc == 0 && reply.result == 0;
    ApplyLoginReply(reply, State());
    State().UserNo = user;
    State().LoginPW = kPassword;
    State().APIReady = true;
    State().ApplicaName = "天宁营业厅";
    State().PayItemName = "预存话费";
  }
  ~MainSetup() {
    if (form) {
      boxes->yes = [](const QString&) { return true; };
      form->close();
      form.reset();
    }
    CloseAPI(true);
    // Workers free themselves once their loops end.
    WaitUntil([] {
      const Workers& w = State().workers;
      return w.checkNetState.isNull() && w.getCardInfo.isNull() && w.getCusInfo.isNull() && w.playSound.isNull();
    });
  }

  TMainForm& open(bool startWorkers = false) {
    MainFormOptions options;
    options.programDir = dir.path();
    options.startWorkers = startWorkers;
    options.timings = {/*checkIntervalMs=*/40, /*cycleMs=*/40, /*afterAccountMs=*/5, /*afterStateMs=*/10,
                       /*unknownSettleMs=*/0};
    form = std::make_unique<TMainForm>(options);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return *form;
  }

  template <class W>
  W* find(const char* name) const {
    W* w = form->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }
  QPushButton* button(const char* name) const { return find<QPushButton>(name); }

  // Types the number and the amount and presses the button; the
  // confirmation dialog, when it comes, gets the pay password and OK (or
  // Cancel when password is null). True when the dialog came.
  bool sell(const QString& number, const QString& amount, const char* buttonName = "btnOK",
            const char* password = kPayPassword) {
    edit("edtTel")->setText(number);
    edit("edtMoney")->setText(amount);
    OnModal confirm([password](QWidget* dialog) {
      auto* pw = dialog->findChild<QLineEdit*>(QStringLiteral("edtPayPW"));
      if (pw) pw->setText(QString::fromUtf8(password ? password : ""));
      auto* pressed = dialog->findChild<QPushButton*>(password ? QStringLiteral("btnOK") : QStringLiteral("BitBtn2"));
      if (pressed) pressed->click();
    });
    QTest::mouseClick(button(buttonName), Qt::LeftButton);
    WaitUntil([this] { return !form->topUpBusy(); });
    return confirm.done();
  }

  TopupdProcess server;
  TempDir dir;
  TdmPubData data;
  BoxScope boxes;
  bool loggedIn = false;
  std::unique_ptr<TMainForm> form;
};

}  // namespace marlo::test
