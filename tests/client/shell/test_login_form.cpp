// The login window against a real topupd: every login result, the
// verification code, three failures, and what the window leaves behind.
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include "login_fixture.h"
#include "silent_server.h"
#include "tls_certificates.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::Find;
using test::LoginSetup;
using test::ReadCliSet;
using test::WaitUntil;
using test::WriteCliSet;

// Each case gets a fresh server and window, so the failure counter is exactly 1. The connection
// itself worked, so the library stays ready, OK stays enabled, and focus goes to the field to
// correct: the password for a wrong password, the operator number otherwise.
TEST(LoginForm, RefusedLoginsSayWhyAndCount) {
  struct Case {
    const char* user;
    const char* password;
    const char* setup;  // SQL run on the server's database first
    const char* text;
    const char* focus;
  } cases[] = {
      {"8001", "wrong", nullptr, "用户名或密码错误！", "EdtPW"},
      {"8009", "123456", nullptr, "该账号不存在或已被禁用，请与服务商联系！", "edtUserNo"},
      {"7777", "123456", nullptr, "该账号不存在或已被禁用，请与服务商联系！", "edtUserNo"},
      {"8001", "123456",
       "UPDATE tJMYH SET IsNeedCheckCli = 1, CliSnStr = '11111111111111111111111111111111' WHERE YYZH = '8001'",
       "该帐号不能在此计算机登入，请与服务商联系！", "edtUserNo"},
  };
  for (const Case& c : cases) {
    LoginSetup s;
    // Marks 8001 as bound to a machine string of all ones, which the fixed fingerprint set by the
    // fixture is expected not to match.
    if (c.setup) test::TestDb(s.server.dbPath()).exec(c.setup);
    s.open();
    s.logIn(c.user, c.password);
    EXPECT_EQ(s.boxes->texts(), QStringList{QString::fromUtf8(c.text)}) << c.user;
    EXPECT_EQ(s.boxes->captions(), QStringList{"系统提示"});
    EXPECT_EQ(s.form->failedLogins(), 1);
    EXPECT_FALSE(s.closed());
    EXPECT_TRUE(s.button("btnOk")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), s.edit(c.focus)) << c.user;
    EXPECT_TRUE(State().APIReady);
  }
}

TEST(LoginForm, SuccessFillsTheStateAndRemembersTheOperator) {
  LoginSetup s;
  // Overrides the constructor's address with a padded one to check trimming and prefills the
  // operator, which is why focus starts in the password field.
  WriteCliSet(s.dir, {{"ServerAdress", " 127.0.0.1 "}, {"LastLoginNo", "8002"}, {"ApplicaName", "天宁营业厅"}});
  s.open();
  EXPECT_EQ(s.form->windowTitle(), "天宁营业厅 - 登入");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "天宁营业厅");  // the task bar's title
  EXPECT_EQ(s.edit("edtUserNo")->text(), "8002");
  EXPECT_EQ(QApplication::focusWidget(), s.edit("EdtPW"));
  // The prefilled 8002 is replaced, because logIn clears the field first.
  s.logIn("8001", "123456");
  EXPECT_TRUE(s.boxes->texts().isEmpty()) << s.boxes->texts().join("|").toStdString();
  EXPECT_TRUE(s.closed());
  EXPECT_EQ(s.form->result(), QDialog::Accepted);
  EXPECT_EQ(s.form->failedLogins(), 0);
  const ClientState& st = State();
  EXPECT_GT(st.AccountID, 0);
  EXPECT_EQ(st.UserNo, "8001");
  EXPECT_EQ(st.LoginPW, "123456");
  EXPECT_TRUE(st.CanManageSub);
  EXPECT_TRUE(st.CanAutoDeliver);
  EXPECT_GT(st.CheckIntervalMs, 0);
  EXPECT_TRUE(st.APIReady);
  // The library stays open for the main window, the card types are loaded,
  // the operator number and the trimmed server are kept for the next start.
  EXPECT_FALSE(s.data.adqCardType.isEmpty());
  // The operator who actually logged in replaces the prefilled one, and the address is saved
  // without its spaces.
  EXPECT_EQ(ReadCliSet(s.dir, "LastLoginNo"), "8001");
  EXPECT_EQ(ReadCliSet(s.dir, "ServerAdress"), "127.0.0.1");
  EXPECT_EQ(st.ServerAdress, "127.0.0.1");
}

// Operator 8002 is asked for a code. The first answer is wrong; the second is read from the server
// log at the moment it is asked, after topupd issued it.
TEST(LoginForm, VerificationCodeAcceptedAfterAWrongOne) {
  LoginSetup s;
  s.open();
  int asked = 0;
  s.boxes->input = [&](const QString& caption) -> std::optional<QString> {
    EXPECT_EQ(caption, "验证码");
    return ++asked == 1 ? QStringLiteral("000000") : QString::fromStdString(s.lastCode());
  };
  s.logIn("8002", "123456");
  EXPECT_EQ(asked, 2);
  // The three boxes are the first prompt, the server's refusal and the second prompt, so the
  // refusal sits at index 1.
  ASSERT_EQ(s.boxes->shown.size(), 3u);
  EXPECT_EQ(s.boxes->shown[1].text, "验证码错误，请重新输入");  // the server's own text
  EXPECT_TRUE(s.closed());
  EXPECT_EQ(s.form->result(), QDialog::Accepted);
  EXPECT_EQ(State().UserNo, "8002");
  EXPECT_EQ(s.form->failedLogins(), 0);
}

// Three wrong codes, or one cancelled prompt, end the login with Rejected and the library closed.
// A cancel asks once and shows no refusal.
TEST(LoginForm, VerificationCodeRefusedOrCancelledEndsTheProgram) {
  for (const bool cancel : {false, true}) {
    LoginSetup s;
    s.open();
    int asked = 0;
    s.boxes->input = [&](const QString&) -> std::optional<QString> {
      ++asked;
      if (cancel) return std::nullopt;
      return QStringLiteral("000000");
    };
    s.logIn("8002", "123456");
    EXPECT_EQ(asked, cancel ? 1 : 3);
    EXPECT_EQ(s.boxes->texts().count("验证码错误，请重新输入"), cancel ? 0 : 3);
    EXPECT_TRUE(s.closed());
    EXPECT_EQ(s.form->result(), QDialog::Rejected);
    EXPECT_FALSE(State().APIReady);
  }
}

// The counter first shows that a connection failure leaves it at 0. After that, the third wrong
// password adds the closing message and ends the window.
TEST(LoginForm, ThreeFailuresEndTheProgramAndAFailedConnectionIsNoFailure) {
  LoginSetup s;
  s.open();
  // Nothing listens on this address: the library cannot start.
  Find<QComboBox>(s.form.get(), "cmbServer")->setEditText("127.0.0.2");
  s.logIn("8001", "123456");
  EXPECT_EQ(s.boxes->texts(), QStringList{"网络连接错误,请确认网络连接！"});
  EXPECT_EQ(s.form->failedLogins(), 0);
  EXPECT_FALSE(State().APIReady);
  EXPECT_TRUE(s.button("btnOk")->isEnabled());

  test::Find<QComboBox>(s.form.get(), "cmbServer")->setEditText("127.0.0.1");
  // Cleared so the list below holds only the four boxes from the password attempts.
  s.boxes->clear();
  s.logIn("8001", "bad1");
  s.logIn("8001", "bad2");
  EXPECT_FALSE(s.closed());
  s.logIn("8001", "bad3");
  EXPECT_EQ(s.boxes->texts(), (QStringList{"用户名或密码错误！", "用户名或密码错误！", "用户名或密码错误！",
                                           "登入失败次数超过三次，系统将自动退出！"}));
  EXPECT_TRUE(s.closed());
  EXPECT_EQ(s.form->result(), QDialog::Rejected);
  EXPECT_FALSE(State().APIReady);
}

// A server the client must not trust is one clear line, not a network error.
TEST(LoginForm, RefusedServerCertificateIsSaidInOneLine) {
  // The first case trusts the test CA but serves an expired certificate. The second serves the
  // normal certificate with no CA configured. Each must give exactly one box and leave the counter
  // at 0.
  const test::CertificateFiles& expired = test::TestCertificates(test::CertificateKind::Expired);
  struct Case {
    std::vector<std::string> serverOptions;
    bool trustTestCa;
    QString said;
  };
  const Case cases[] = {
      {{"--tls-cert", expired.certificate, "--tls-key", expired.key}, true, "服务器证书已过期，无法建立安全连接！"},
      {{}, false, "服务器证书不受信任，无法建立安全连接！"},
  };
  for (const Case& c : cases) {
    LoginSetup s(c.serverOptions);
    // Overrides the server's CA file that the constructor wrote.
    if (!c.trustTestCa) WriteCliSet(s.dir, {{"CAFile", ""}});
    s.open();
    s.logIn("8001", "123456");
    EXPECT_EQ(s.boxes->texts(), QStringList{c.said});
    EXPECT_EQ(s.form->failedLogins(), 0);
    EXPECT_FALSE(State().APIReady);
  }
}

// Fields holding only spaces count as empty. The library never becoming ready shows the server was
// not contacted.
TEST(LoginForm, EmptyFieldsAreAskedForWithoutCallingTheServer) {
  LoginSetup s;
  s.open();
  s.logIn(" ", "123456");
  s.logIn("8001", "  ");
  EXPECT_EQ(s.boxes->texts(), (QStringList{"请输入用户名！", "请输入密码！"}));
  EXPECT_EQ(QApplication::focusWidget(), s.edit("EdtPW"));
  EXPECT_FALSE(State().APIReady);
  EXPECT_EQ(s.form->failedLogins(), 0);
}

TEST(LoginForm, OkWaitsForTheUpdateCheckOrTheCountdown) {
  // Declared before the fixture so it is destroyed after it and still listening while the
  // destructor waits for the update check.
  test::SilentServer silent;  // an update server that never answers
  LoginSetup s;
  s.open(false, silent.port());
  QPushButton* ok = s.button("btnOk");
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_EQ(ok->text(), "确定（30）");
  // Enter in the password box does nothing while OK waits.
  QTest::keyClicks(s.edit("edtUserNo"), "8001");
  // Return in the operator field moves focus on to the password field.
  QTest::keyClick(s.edit("edtUserNo"), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), s.edit("EdtPW"));
  QTest::keyClicks(s.edit("EdtPW"), "123456");
  QTest::keyClick(s.edit("EdtPW"), Qt::Key_Return);
  // Lets the event loop run so a login started by Return would have had time to show.
  test::Spin(50);
  EXPECT_FALSE(s.closed());
  EXPECT_FALSE(State().APIReady);
  // Drives the countdown directly: 29 ticks bring 30 down to 1, and the 30th enables OK with its
  // plain text.
  for (int i = 0; i < 29; ++i) s.form->tiUpdateTimer();
  EXPECT_EQ(ok->text(), "确定（1）");
  EXPECT_FALSE(ok->isEnabled());
  s.form->tiUpdateTimer();
  EXPECT_EQ(ok->text(), "确定");
  EXPECT_TRUE(ok->isEnabled());
  // The operator and password typed earlier are still in place, so Return now logs in.
  QTest::keyClick(s.edit("EdtPW"), Qt::Key_Return);
  EXPECT_TRUE(s.closed());
  EXPECT_EQ(s.form->result(), QDialog::Accepted);
}

TEST(LoginForm, NewVersionOffered) {
  for (const bool update : {false, true}) {
    test::SilentServer silent;
    LoginSetup s;
    s.dir.write("calder", "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/calder-ran\"\n");
    std::filesystem::permissions(s.dir.file("calder"), std::filesystem::perms::owner_all);
    s.open(false, silent.port());
    s.boxes->yes = [&](const QString& text) {
      EXPECT_EQ(text, "发现新版本，是否更新？");
      return update;
    };
    // This notification raises the new-version question. Either answer re-enables OK, and only Yes
    // closes the window.
    s.form->OnUpdateNotify(5, {});
    EXPECT_TRUE(s.button("btnOk")->isEnabled());
    EXPECT_EQ(s.closed(), update);  // the updater takes over
    if (update) {
      // Told that the program started it, so that it waits for it and starts it again.
      EXPECT_TRUE(WaitUntil([&] { return s.dir.read("calder-ran") == "--from-program\n"; }, 10000));
    } else {
      // A different notification code, after a refusal, sets the update label to the text shown.
      s.form->OnUpdateNotify(6, {});
      EXPECT_EQ(Find<QLabel>(s.form.get(), "labUpdate")->text(), "暂无更新信息");
    }
  }
}

// No calder exists in the directory, so accepting the update shows a second box and the login
// window stays.
TEST(LoginForm, UpdateAcceptedWithoutAnUpdaterKeepsTheLogin) {
  test::SilentServer silent;
  LoginSetup s;
  s.open(false, silent.port());
  s.boxes->yes = [](const QString&) { return true; };
  s.form->OnUpdateNotify(5, {});
  EXPECT_FALSE(s.closed());
  EXPECT_EQ(s.boxes->texts().join("|"), "发现新版本，是否更新？|无法启动升级程序，请与服务商联系！");
  EXPECT_TRUE(s.button("btnOk")->isEnabled());
}

TEST(LoginForm, ServerLabelsChooseTheAddress) {
  LoginSetup s;
  WriteCliSet(s.dir, {{"ServerType", "1"},
                      {"ServerAdressList", "10.9.9.1,10.9.9.2,10.9.9.3,127.0.0.1"},
                      {"ServerAdress", "10.9.9.3"}});
  s.open();
  auto* labels = Find<QComboBox>(s.form.get(), "cmbServerType");
  EXPECT_FALSE(labels->isHidden());
  EXPECT_TRUE(Find<QComboBox>(s.form.get(), "cmbServer")->isHidden());
  QStringList shown;
  for (int i = 0; i < labels->count(); ++i) shown << labels->itemText(i);
  EXPECT_EQ(shown, (QStringList{"网通服务器", "电信服务器", "备用服务器1", "本机"}));
  EXPECT_EQ(labels->currentIndex(), 2);
  labels->setCurrentIndex(3);  // 本机
  s.logIn("8001", "123456");
  EXPECT_TRUE(s.closed()) << s.boxes->texts().join("|").toStdString();
  EXPECT_EQ(ReadCliSet(s.dir, "ServerAdress"), "127.0.0.1");
}

TEST(LoginForm, RouteScriptWrittenNotRun) {
  LoginSetup s;
  WriteCliSet(s.dir, {{"MainGateway", "192.168.1.1"}, {"FenIP1", "10.0.0.0,192.168.1.0"}, {"FenIP2", " "}});
  s.dir.write("VELMROUT.bat", "old");
  s.open();
  EXPECT_EQ(s.dir.read("VELMROUT.bat"),
            "route delete *\r\nroute add -p 0.0.0.0 mask 0.0.0.0 192.168.1.1\r\n"
            "route add -p 10.0.0.0 mask 255.0.0.0 192.168.1.23\r\ndel VELMROUT.bat\r\n");
}

}  // namespace
}  // namespace marlo
