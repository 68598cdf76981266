// The password window against topupd: both passwords changed on the server,
// the new login password good for the next login, and the checks shown in
// the error box with the focus on the edit to correct.
#include "account_fixture.h"
#include "client/records/account/edit_pw_form.h"

namespace marlo {
namespace {

using test::AccountWindows;

class PasswordForm : public AccountWindows {
 protected:
  // Fills the three edits and presses 确定; true when the window closed.
  bool change(const char* action, const QString& oldPw, const QString& newPw, const QString& again) {
    bool closed = false;
    const bool came = inModal(action, [&](QDialog& d) {
      type(d, "edtOld", oldPw);
      type(d, "edtNew", newPw);
      type(d, "edtAgain", again);
      press(d, "btnSave");
      closed = !d.isVisible();
      lastFocus = focused(d);
      if (!closed) press(d, "btnCanel");
    });
    return came && closed;
  }
  QString lastFocus;
};

TEST_F(PasswordForm, TheNewLoginPasswordLogsInAndIsTheOldOneOfTheNextChange) {
  // Spaces around the confirmation do not matter; the new password is the one typed.
  ASSERT_TRUE(change("acEditPW", QStringLiteral("123456"), QStringLiteral("abc 123"), QStringLiteral("abc 123 ")));
  EXPECT_EQ(s.boxes->texts(), QStringList{QStringLiteral("修改成功！")});
  EXPECT_EQ(State().LoginPW, "abc 123");

  s.boxes->clear();
  EXPECT_FALSE(change("acEditPW", QStringLiteral("123456"), QStringLiteral("xyz"), QStringLiteral("xyz")));
  ASSERT_EQ(s.boxes->shown.size(), 1U);
  EXPECT_EQ(s.boxes->shown[0].kind, ui::BoxKind::Error);
  EXPECT_EQ(s.boxes->shown[0].text, QStringLiteral("对不起，您输入的旧密码不正确！"));
  EXPECT_EQ(lastFocus, QStringLiteral("edtOld"));

  uint8_t rc = 0xFF;
  EXPECT_EQ(test::LogIn("8001", "abc 123", &rc).result, 0);
  EXPECT_EQ(rc, 0);
  EXPECT_NE(test::LogIn("8001", "123456", &rc).result, 0);
}

TEST_F(PasswordForm, ThePayPasswordChangesOnlyFromTheRightOldOne) {
  EXPECT_FALSE(change("acPayPW", QStringLiteral("000000"), QStringLiteral("654321"), QStringLiteral("654321")));
  EXPECT_EQ(s.boxes->texts(), QStringList{QStringLiteral("修改失败，请检查原始密码是否正确！")});

  s.boxes->clear();
  ASSERT_TRUE(change("acPayPW", QStringLiteral("666666"), QStringLiteral("654321"), QStringLiteral("654321")));
  EXPECT_EQ(s.boxes->texts(), QStringList{QStringLiteral("修改成功！")});
  EXPECT_EQ(State().LoginPW, test::kPassword) << "the login password is not touched";
  // The server now knows the new one.
  ASSERT_TRUE(change("acPayPW", QStringLiteral("654321"), QStringLiteral("666666"), QStringLiteral("666666")));
}

TEST_F(PasswordForm, AFailedCheckKeepsTheWindowOpenWithTheFocusOnTheEditToCorrect) {
  State().MinPayPWLen = 6;
  EXPECT_FALSE(change("acPayPW", QString(), QStringLiteral("12345"), QStringLiteral("12345")));
  ASSERT_EQ(s.boxes->shown.size(), 1U);
  EXPECT_EQ(s.boxes->shown[0].kind, ui::BoxKind::Error);
  EXPECT_EQ(s.boxes->shown[0].text, QStringLiteral("请输入至少6位的支付密码！"));
  EXPECT_EQ(lastFocus, QStringLiteral("edtNew"));

  s.boxes->clear();
  EXPECT_FALSE(change("acEditPW", QStringLiteral("123456"), QStringLiteral("abc"), QString()));
  EXPECT_EQ(s.boxes->texts(), QStringList{QStringLiteral("为保证密码的准确，请输入两此您的新密码！")});
  EXPECT_EQ(lastFocus, QStringLiteral("edtAgain"));
}

TEST_F(PasswordForm, EditsAreMaskedAndHoldTwelveCharacters) {
  TEditPWForm form(PasswordMode::Pay, s.form.get());
  EXPECT_EQ(form.mode(), PasswordMode::Pay);
  for (const char* name : {"edtOld", "edtNew", "edtAgain"}) {
    auto* e = form.findChild<QLineEdit*>(QLatin1String(name));
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->echoMode(), QLineEdit::Password) << name;
    EXPECT_EQ(e->maxLength(), 12) << name;
  }
}

}  // namespace
}  // namespace marlo
