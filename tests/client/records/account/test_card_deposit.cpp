// The card deposit window against topupd's prepaid deposit cards.
#include <QLabel>
#include <QTimer>

#include "account_fixture.h"
#include "client/core/state/login_expiry.h"
#include "client/records/account/account_messages.h"
#include "silent_server.h"

namespace marlo {
namespace {

using test::AccountWindows;

class CardDeposit : public AccountWindows {
 protected:
  // Types the card and presses 确定 with the question answered yes or no.
  bool deposit(const QString& cardNo, const QString& pin, bool yes) {
    // Only the deposit's own question; an offer to log in again is declined.
    s.boxes->yes = [yes](const QString& text) { return yes && text == QStringLiteral("是否充此张卡？"); };
    bool closed = false;
    const bool came = inModal("acKM", [&](QDialog& d) {
      type(d, "edtKNO", cardNo);
      type(d, "edtPW", pin);
      press(d, "BitBtn1");
      closed = !d.isVisible();
    });
    return came && closed;
  }
};

TEST_F(CardDeposit, DepositsACardOnceWithTheSpacesAroundItsNumberRemoved) {
  const int32_t before = balanceFen();
  ASSERT_TRUE(deposit(QStringLiteral("  CZK0006 "), QStringLiteral(" 888888"), true));
  EXPECT_EQ(s.boxes->texts(), (QStringList{QStringLiteral("是否充此张卡？"),
                                           QStringLiteral("充值成功，充值金额：500.00 账户余额：") +
                                               FenAsYuanText(before + 50000)}));
  EXPECT_EQ(balanceFen(), before + 50000);

  s.boxes->clear();
  ASSERT_TRUE(deposit(QStringLiteral("CZK0006"), QStringLiteral("888888"), true));
  ASSERT_EQ(s.boxes->shown.size(), 2U);
  EXPECT_EQ(s.boxes->shown[1].kind, ui::BoxKind::Error);
  EXPECT_EQ(s.boxes->shown[1].text, QStringLiteral("该卡已被使用！"));

  s.boxes->clear();
  ASSERT_TRUE(deposit(QStringLiteral("CZK0001"), QStringLiteral("123456"), true));
  EXPECT_EQ(s.boxes->texts().value(1), QStringLiteral("卡号或卡密错误！"));
  EXPECT_EQ(balanceFen(), before + 50000);
}

// The server lost the login: the deposit says that, and nothing else.
TEST_F(CardDeposit, AServerThatLostTheLoginIsNamedAsSuch) {
  ASSERT_TRUE(s.server.restartOnNewDatabase()) << s.server.log();
  ASSERT_TRUE(deposit(QStringLiteral("CZK0006"), QStringLiteral("888888"), true));
  test::Spin(100);
  EXPECT_EQ(s.boxes->texts(), (QStringList{QStringLiteral("是否充此张卡？"),
                                           QStringLiteral("登录已失效，请重新登入\n是否返回登入窗口？")}));
  ClearLoginExpired();
}

TEST_F(CardDeposit, DeclinedSendsNothingAndCloses) {
  const int32_t before = balanceFen();
  ASSERT_TRUE(deposit(QStringLiteral("CZK0007"), QStringLiteral("888888"), false));
  EXPECT_EQ(s.boxes->texts(), QStringList{QStringLiteral("是否充此张卡？")});
  EXPECT_EQ(balanceFen(), before);
  // The card is still there to be used.
  ASSERT_TRUE(deposit(QStringLiteral("CZK0007"), QStringLiteral("888888"), true));
  EXPECT_EQ(balanceFen(), before + 50000);
}

TEST_F(CardDeposit, AMissingCardNumberOrPinKeepsTheWindowOpen) {
  const bool came = inModal("acKM", [](QDialog& d) {
    type(d, "edtKNO", QStringLiteral("   "));
    type(d, "edtPW", QStringLiteral("888888"));
    press(d, "BitBtn1");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(focused(d), QStringLiteral("edtKNO"));
    type(d, "edtKNO", QStringLiteral("CZK0008"));
    type(d, "edtPW", QString());
    press(d, "BitBtn1");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(focused(d), QStringLiteral("edtPW"));
    press(d, "BitBtn2");
  });
  ASSERT_TRUE(came);
  EXPECT_EQ(s.boxes->texts(), (QStringList{QStringLiteral("请输入卡号！"), QStringLiteral("请输入卡密！")}));
}

// A server that takes the request and never answers: the window cannot be
// closed under the call, and the operator is sent to the records; a server
// that is gone fails the deposit with the library's code.
TEST_F(CardDeposit, NoAnswerAndNoServer) {
  test::SilentServer silent;
  ASSERT_TRUE(InitAPI("127.0.0.1", silent.port(), 1, silent.port()));
  InitIdAntiFreeze();  // as the program runs once its workers start: windows respond during the wait
  s.boxes->yes = [](const QString&) { return true; };
  bool busyShown = false;
  bool stayedOpen = false;
  const auto tryToClose = [&](QDialog& d) {
    auto* panel = d.findChild<QLabel*>(QStringLiteral("Panel1"));
    busyShown = panel != nullptr && panel->isVisible() && panel->text() == QStringLiteral("正在充值，请稍候......");
    press(d, "BitBtn2");
    QTest::keyClick(&d, Qt::Key_Escape);
    d.close();
    stayedOpen = d.isVisible();
  };
  ASSERT_TRUE(inModal("acKM", [&](QDialog& d) {
    type(d, "edtKNO", QStringLiteral("CZK0006"));
    type(d, "edtPW", QStringLiteral("888888"));
    QTimer::singleShot(100, &d, [&] { tryToClose(d); });
    press(d, "BitBtn1");
  }));
  EXPECT_TRUE(busyShown);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(s.boxes->texts().value(1), QStringLiteral("命令已发送，请查看交易流水是否有缴费成功！"));
  EXPECT_EQ(s.boxes->captions().value(1), QStringLiteral("系统提示"));

  silent.close();
  s.boxes->clear();
  ASSERT_TRUE(deposit(QStringLiteral("CZK0006"), QStringLiteral("888888"), true));
  EXPECT_EQ(s.boxes->texts().value(1), QStringLiteral("充值失败: 4"));
  EXPECT_EQ(s.boxes->captions().value(1), QStringLiteral("充值失败"));
}

}  // namespace
}  // namespace marlo
