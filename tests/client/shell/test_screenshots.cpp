// Pictures of the login window and of the main window after a sale, for a
// person to look at: written only when MARLO_SCREENSHOT_DIR names a folder.
#include <QComboBox>
#include <QMdiArea>
#include <QPixmap>

#include <gtest/gtest.h>

#include "client/core/settings/cliset.h"
#include "client/shell/login/login_form.h"
#include "client/shell/notices/mes_form.h"
#include "main_fixture.h"

namespace marlo {
namespace {

using test::MainSetup;
using test::WaitUntil;

// Skipped unless the environment names a folder; when run it saves three pictures: the login
// window, the main window and the notice window.
TEST(Screenshots, LoginAndMainWindowAfterASale) {
  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "set MARLO_SCREENSHOT_DIR to write the pictures";
  MainSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  // Written after MainSetup has logged in, so the login window built below reads these keys: the
  // running server's ports and CA file and an address list whose last entry is the local host.
  IniFile ini(CliSetPath(s.dir.path()));
  ini.writeString(kCliSetSection, "ApplicaName", "天宁营业厅充值系统");
  ini.writeString(kCliSetSection, "LastLoginNo", "8001");
  ini.writeInteger(kCliSetSection, "Port", s.server.mainPort());
  ini.writeInteger(kCliSetSection, "MesPort", s.server.messagePort());
  ini.writeString(kCliSetSection, "ServerType", "1");
  ini.writeString(kCliSetSection, "ServerAdressList", "10.1.1.1,10.1.1.2,127.0.0.1");
  ini.writeString(kCliSetSection, "CAFile", s.server.caFile());
  {
    LoginFormOptions options;
    options.programDir = s.dir.path();
    options.update.port = s.server.updatePort();
    TLoginForm login(options);
    login.show();
    // Waits up to 5000 ms for the OK button to come alive; the outcome is not checked here, the
    // click below shows it.
    WaitUntil([&] { return login.findChild<QPushButton*>("btnOk")->isEnabled(); }, 5000);
    login.findChild<QLineEdit*>("EdtPW")->setText("123456");
    test::Spin(100);
    EXPECT_TRUE(login.grab().save(folder + "/marlo-login.png"));
    login.findChild<QPushButton*>("btnOk")->click();
    // On failure the message boxes shown so far are joined into the report.
    ASSERT_EQ(login.result(), QDialog::Accepted) << s.boxes->texts().join("|").toStdString();
  }
  s.open(true);
  // A fixed size so every run yields pictures of the same dimensions.
  s.form->resize(1280, 800);
  WaitUntil([&] { return !s.edit("edtZHYE")->text().isEmpty(); });
  s.form->findChild<QAction*>("acPhotoCX")->trigger();
  ASSERT_TRUE(s.sell("13912340008", "100"));
  s.edit("edtTel")->setText("13912345678");
  // A predicate that never holds makes this a plain 1500 ms wait that keeps the event loop
  // running.
  WaitUntil([] { return false; }, 1500);  // the bulletin scrolls in, the home location arrives
  EXPECT_TRUE(s.form->grab().save(folder + "/marlo-main.png"));
  EXPECT_TRUE(s.form->mesForm()->grab().save(folder + "/marlo-notice.png"));
}

}  // namespace
}  // namespace marlo
