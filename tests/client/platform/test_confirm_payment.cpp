/*
 * Tests the payment confirmation dialog and its two text helpers. GroupNumber and AmountText are
 * checked as plain functions with fixed inputs. ConfirmPayment is driven through its real modal
 * form: test::WhenModalShown is queued before each call, and the handler finds the form's children
 * by object name, reads or types into them, and closes the form by key or button. The returned
 * PaymentConfirmation is then checked against what was typed.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "client/shell/confirm/pay_config_form.h"
#include "client/shell/confirm/pay_config_text.h"
#include "modal.h"

namespace marlo {
namespace {

// Only lengths 11, 8 and 7 are grouped: 11 characters split 3+4+4, 8 split 4+4 and 7 split 4+3,
// while 10, 12 and 6 stay whole. Length counts characters, so the eight-character mixed string
// splits 4+4 even though its UTF-8 form is longer.
TEST(PayConfigText, NumbersAreGroupedByLength) {
  const struct {
    const char* number;
    const char* shown;
  } cases[] = {
      {"13800138000", "138 0013 8000"}, {"05198888", "0519 8888"}, {"8888123", "8888 123"},
      {"1380013800", "1380013800"},     {"138001380001", "138001380001"}, {"123456", "123456"},
      {"", ""},                         {"QQ号码1234", "QQ号码 1234"},  // 8 characters, not bytes
  };
  for (const auto& c : cases) EXPECT_EQ(GroupNumber(QString::fromUtf8(c.number)), QString::fromUtf8(c.shown)) << c.number;
}

// Money made from yuan or from fen prints with exactly two decimals and one space before the unit.
// 2147483647 fen, the largest 32-bit int, comes out as 21474836.47, and an empty unit still leaves
// the trailing space.
TEST(PayConfigText, AmountHasTwoDecimalsAndTheUnit) {
  EXPECT_EQ(AmountText(Money::FromYuan(50), QStringLiteral("元")), QStringLiteral("50.00 元"));
  EXPECT_EQ(AmountText(Money::FromFen(50), QStringLiteral("元")), QStringLiteral("0.50 元"));
  EXPECT_EQ(AmountText(Money::FromFen(2147483647), QStringLiteral("元")), QStringLiteral("21474836.47 元"));
  EXPECT_EQ(AmountText(Money(), QString()), QStringLiteral("0.00 "));
}

// Returns nullptr after recording a failure that does not stop the test.
template <typename T>
T* Child(QWidget* form, const char* name) {
  T* widget = form->findChild<T*>(QLatin1String(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// The handler copies values into locals because it runs inside ConfirmPayment's own event loop,
// and these checks can only run after that call returns.
TEST(ConfirmPayment, ShowsTheSaleAndEnterInThePasswordConfirms) {
  QWidget mainWindow;
  mainWindow.resize(800, 600);
  mainWindow.show();
  QString title, numberLabel, number, amountLabel, amount, location;
  bool passwordFocused = false;
  test::WhenModalShown([&](QWidget* form) {
    title = form->windowTitle();
    numberLabel = Child<QLabel>(form, "labXM")->text();
    number = Child<QLineEdit>(form, "edtPayTel")->text();
    amountLabel = Child<QLabel>(form, "labNum")->text();
    amount = Child<QLineEdit>(form, "edtMoney")->text();
    location = Child<QLineEdit>(form, "edtGSD")->text();
    QLineEdit* password = Child<QLineEdit>(form, "edtPayPW");
    passwordFocused = form->focusWidget() == password;
    // The spaces around the password are typed on purpose, because the result must keep them
    // untrimmed.
    QTest::keyClicks(password, QStringLiteral(" 12ab "));
    QTest::keyClick(password, Qt::Key_Return);
  });
  // Blocks in the dialog's loop until the handler's Return key confirms and closes it.
  const PaymentConfirmation result =
      ConfirmPayment(QStringLiteral("缴费确认"), QStringLiteral("被充手机号码："), QStringLiteral("13800138000"), Money::FromYuan(50),
                     QStringLiteral("充 值 金 额："), QStringLiteral("元"), QStringLiteral("江苏省常州市"), &mainWindow);
  EXPECT_TRUE(result.confirmed);
  EXPECT_EQ(result.payPassword, QStringLiteral(" 12ab "));  // untrimmed
  EXPECT_FALSE(result.arrears);
  EXPECT_EQ(result.arrearsPerson, QString());
  EXPECT_EQ(title, QStringLiteral("缴费确认"));
  EXPECT_EQ(numberLabel, QStringLiteral("被充手机号码："));
  EXPECT_EQ(number, QStringLiteral("138 0013 8000"));
  EXPECT_EQ(amountLabel, QStringLiteral("充 值 金 额："));
  EXPECT_EQ(amount, QStringLiteral("50.00 元"));
  EXPECT_EQ(location, QStringLiteral("江苏省常州市"));
  EXPECT_TRUE(passwordFocused);
}

// This call passes no location and no parent. The arrears check box and person box are expected
// hidden, yet the person text set into the hidden box still comes back trimmed after Cancel
// (BitBtn2), along with the typed password.
TEST(ConfirmPayment, CancelStillReturnsThePasswordAndTheArrearsFields) {
  bool arrearsHidden = false;
  test::WhenModalShown([&](QWidget* form) {
    arrearsHidden = !Child<QWidget>(form, "ckbISQF")->isVisible() && !Child<QWidget>(form, "edtJBR")->isVisible();
    QTest::keyClicks(Child<QLineEdit>(form, "edtPayPW"), QStringLiteral("9999"));
    Child<QLineEdit>(form, "edtJBR")->setText(QStringLiteral("  张三 "));
    QTest::mouseClick(Child<QPushButton>(form, "BitBtn2"), Qt::LeftButton);
  });
  const PaymentConfirmation result =
      ConfirmPayment(QStringLiteral("充值卡确认"), QStringLiteral("充值卡类型："), QStringLiteral("移动30元"), Money::FromYuan(30),
                     QStringLiteral("充 值 金 额："), QStringLiteral("元"));
  EXPECT_FALSE(result.confirmed);
  EXPECT_EQ(result.payPassword, QStringLiteral("9999"));
  EXPECT_EQ(result.arrearsPerson, QStringLiteral("张三"));
  EXPECT_TRUE(arrearsHidden);

  // Pressing OK with nothing typed gives an empty password: the server judges it.
  test::WhenModalShown([](QWidget* form) { QTest::mouseClick(Child<QPushButton>(form, "btnOK"), Qt::LeftButton); });
  const PaymentConfirmation empty = ConfirmPayment(QStringLiteral("缴费确认"), QStringLiteral("Q  Q账号："),
                                                   QStringLiteral("10001"), Money::FromYuan(3), QStringLiteral("交 易 数 量："),
                                                   QStringLiteral("个月"));
  EXPECT_TRUE(empty.confirmed);
  EXPECT_EQ(empty.payPassword, QString());
}

}  // namespace
}  // namespace marlo
