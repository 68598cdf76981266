// The business handling page of the payment window against the real
// topupd: the operator's business types, the checks, an order priced by the
// server, and the number and password emptied after every result.
#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "payment_fixture.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::PaymentSetup;

QStringList Items(const QComboBox* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  return items;
}

// Sends a bare Enter or Leave event straight to the label, so the hover handling runs without
// moving a real mouse.
void Hover(QWidget* label, QEvent::Type type) {
  QEvent event(type);
  QApplication::sendEvent(label, &event);
}

TEST(BusinessPage, ChecksComeInTheirOrderAndTheTypesFollowTheOperator) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.openPayment(false);
  s.page("TabSheet8");
  auto* types = s.in<QComboBox>("cmbAZLX");
  auto* price = s.in<QLabel>("labYWJG");
  EXPECT_EQ(s.in<QComboBox>("cmbSXRQ")->currentText(), "立即生效");
  Hover(price, QEvent::Enter);
  // With no type chosen, hovering shows only the placeholder, not a price.
  EXPECT_EQ(price->text(), "查看");

  // The cases follow the order of the checks: each one passes every check before it, and a single
  // space counts as empty.
  struct Case {
    const char* number;
    const char* password;
    const char* text;
    const char* focus;
  } cases[] = {
      {" ", "123456", "请输入业务号码", "edtYWTel"},
      {"18912345678", " ", "请输入服务密码或证件号", "edtYWPW"},
      {"18912345678", "123456", "请选择业务类型", "cmbAZLX"},
  };
  for (const Case& c : cases) {
    s.boxes->clear();
    s.line("edtYWTel")->setText(QString::fromUtf8(c.number));
    s.line("edtYWPW")->setText(QString::fromUtf8(c.password));
    s.in<QPushButton>("btnYWBL")->click();
    EXPECT_EQ(s.boxes->texts(), QStringList{QString::fromUtf8(c.text)});
    EXPECT_EQ(QApplication::focusWidget(), s.in<QWidget>(c.focus)) << c.text;
  }

  // 电信 is operator 3: its active types only, none chosen for the clerk.
  s.in<QComboBox>("cmbYWYYS")->setCurrentIndex(2);
  EXPECT_EQ(Items(types), QStringList{"流量包30元2G"});
  // Index -1 means the list is filled but nothing is selected, so the type check still refuses.
  EXPECT_EQ(types->currentIndex(), -1);
  s.boxes->clear();
  s.in<QPushButton>("btnYWBL")->click();
  EXPECT_EQ(s.boxes->texts(), QStringList{"请选择业务类型"});
  Hover(price, QEvent::Enter);
  EXPECT_EQ(price->text(), "查看");
  types->setCurrentIndex(0);
  EXPECT_EQ(s.in<QPlainTextEdit>("moYWLX")->toPlainText(), "当月有效");
  Hover(price, QEvent::Enter);
  // Only the start is compared, because the rest of the hover text is not fixed here.
  EXPECT_TRUE(price->text().startsWith("价格：30")) << price->text().toStdString();
  Hover(price, QEvent::Leave);
  EXPECT_EQ(price->text(), "查看");
  // Switching the operator back refills the list with that operator's types.
  s.in<QComboBox>("cmbYWYYS")->setCurrentIndex(0);
  EXPECT_EQ(Items(types), (QStringList{"流量包10元100M", "来电显示"}));
}

TEST(BusinessPage, AnOrderIsBookedAtTheServersPriceAndTheBoxesEmptiedAfterEveryResult) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.openPayment(false);
  s.page("TabSheet8");
  test::TestDb db(s.server.dbPath());
  s.in<QComboBox>("cmbYWYYS")->setCurrentIndex(2);
  s.in<QComboBox>("cmbAZLX")->setCurrentIndex(0);
  // Types the number and password with spaces around them each time, since a result empties both
  // boxes.
  const auto order = [&](bool yes) {
    s.boxes->clear();
    s.boxes->yes = [yes](const QString&) { return yes; };
    s.line("edtYWTel")->setText(" 18912345678 ");
    s.line("edtYWPW")->setText(" 320401 ");
    s.in<QPushButton>("btnYWBL")->click();
  };
  // No: nothing is sent and nothing emptied.
  order(false);
  EXPECT_EQ(s.boxes->texts(), QStringList{"是否提交此单？"});
  // The confirmation offers Yes as its default button.
  EXPECT_EQ(s.boxes->yesWasDefault("是否提交此单？"), true);
  EXPECT_EQ(s.line("edtYWTel")->text(), " 18912345678 ");

  order(true);
  EXPECT_EQ(s.boxes->texts(), (QStringList{"是否提交此单？", "提交成功"}));
  EXPECT_EQ(db.text("SELECT YWTel || '|' || YWLX || '|' || tYYYS_MaiID || '|' || DD FROM tKDZJ "
                    "ORDER BY MainID DESC LIMIT 1"),
            "18912345678|流量包30元2G|3|立即生效");
  // The record charges the server's price for the type, 30 yuan as -3000 fen.
  EXPECT_EQ(db.integer("SELECT MZFen FROM tJFRecord ORDER BY MainID DESC LIMIT 1"), -3000);
  const int64_t balance = db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'");
  EXPECT_EQ(s.in<QLabel>("stpRestmoney")->text(), "账户余额：￥" + QString::number(balance / 100.0, 'f', 2));
  EXPECT_TRUE(s.line("edtYWTel")->text().isEmpty());
  EXPECT_TRUE(s.line("edtYWPW")->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), s.line("edtYWTel"));

  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    s.form->resize(1280, 800);
    test::Spin(200);
    EXPECT_TRUE(s.form->grab().save(folder + "/payment_business.png"));
  }

  // A type switched off meanwhile is refused; the boxes are emptied all the same.
  db.exec("UPDATE tSJYELX SET IsActive = 0 WHERE MainID = 4");
  order(true);
  EXPECT_EQ(s.boxes->texts(), (QStringList{"是否提交此单？", "该缴费项目未启用，请与服务商联系！"}));
  EXPECT_EQ(s.boxes->captions().last(), "充值失败");
  // The refused order leaves the balance unchanged, yet the number and password are still emptied.
  EXPECT_EQ(db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"), balance);
  EXPECT_TRUE(s.line("edtYWTel")->text().isEmpty());
  EXPECT_TRUE(s.line("edtYWPW")->text().isEmpty());
}

}  // namespace
}  // namespace marlo
