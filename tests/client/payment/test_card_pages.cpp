// The two card pages of the payment window against the real topupd: the
// type's face values, the checks, a card issued with its code (and number),
// and a sold-out face value that leaves the previous card on the page.
#include <QPlainTextEdit>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include "payment_fixture.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::PaymentSetup;
using test::WaitUntil;

// Gathers the text of every item in list order, so a whole list is compared in one expectation; an
// empty box gives an empty list.
QStringList Items(const QComboBox* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  return items;
}

// Once the catalogs are loaded, both type lists are filled but no card type is chosen. Each press
// of the buy button then shows exactly one refusal, in a fixed order: no type, no face value, then
// a face value that is no amount. The first two refusals move focus to the box at fault.
TEST(CardPages, RefusalsComeInTheirOrderAndARefreshLeavesNothingChosen) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.openPayment(false);
  s.page("TabSheet5");
  s.loadCatalogs();
  auto* types = s.in<QComboBox>("cmbCardType");
  auto* values = s.in<QComboBox>("cmbCardMoney");
  EXPECT_EQ(Items(types), (QStringList{"移动充值卡", "联通充值卡"}));
  EXPECT_EQ(Items(s.in<QComboBox>("cmbDKType")), (QStringList{"盛大游戏点卡", "网易一卡通"}));
  // Index -1 means no type is chosen, so the first press below has a missing type to refuse.
  EXPECT_EQ(types->currentIndex(), -1);

  // press reports false for every refusal in this test, while the issuing test below expects true
  // even for a sold-out value.
  EXPECT_FALSE(s.press("RzBitBtn1"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"请选择充值卡类型！"});
  EXPECT_EQ(s.form->focusWidget(), types);

  // Choosing a type fills cmbCardMoney with that type's face values and puts its description into
  // moBZ.
  types->setCurrentIndex(0);
  EXPECT_EQ(Items(values), (QStringList{"30", "50", "100"}));
  EXPECT_EQ(s.in<QPlainTextEdit>("moBZ")->toPlainText(), "中国移动全国通用充值卡");
  // boxes keeps every message shown so far, so it is cleared before each press to compare only the
  // new one.
  s.boxes->clear();
  EXPECT_FALSE(s.press("RzBitBtn1"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"请选择购买金额！"});
  EXPECT_EQ(QApplication::focusWidget(), values);

  // A face value of the catalog that is no amount is refused before the dialog.
  values->addItem(QStringLiteral("五十"));
  // The added item is the last one, so selecting count() - 1 makes it the current face value.
  values->setCurrentIndex(values->count() - 1);
  s.boxes->clear();
  EXPECT_FALSE(s.press("RzBitBtn1"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"该面值无效，请选择其他面值！"});

  // SpeedButton3 fetches the types again. The list keeps its two entries, chooses none, and leaves
  // the face values empty.
  s.in<QToolButton>("SpeedButton3")->click();
  EXPECT_EQ(types->count(), 2);
  EXPECT_EQ(types->currentIndex(), -1);
  EXPECT_EQ(values->count(), 0);
}

// A card of type index 1 at 50 is bought: the server marks one stock row sold, writes a record,
// and lowers the balance shown. A second purchase at the sold-out 100 is answered with a message.
// It leaves the balance and the code already on the page unchanged.
TEST(CardPages, ARechargeCardIsIssuedAndASoldOutValueKeepsThePreviousCode) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.openPayment(false);
  s.page("TabSheet5");
  s.loadCatalogs();
  test::TestDb db(s.server.dbPath());
  auto* types = s.in<QComboBox>("cmbCardType");
  auto* values = s.in<QComboBox>("cmbCardMoney");
  // The second purchase relies on this type having stock at 50 and none at 100.
  types->setCurrentIndex(1);  // 联通充值卡: 50 in stock, 100 sold out
  values->setCurrentText("50");
  ASSERT_TRUE(s.press("RzBitBtn1"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"购买完成"});
  // The code on the page must be the one the server marked sold (State = 1) for type 2 at 5000
  // fen, the 50 chosen above.
  const std::string sold = db.text(
      "SELECT PW FROM tCardStock WHERE State = 1 AND tCardType_MainID = 2 AND CardMoneyFen = 5000");
  ASSERT_FALSE(sold.empty());
  EXPECT_EQ(s.line("edtCardPw")->text().toStdString(), sold);
  // CardKind 0 marks a recharge card here, while the game point card test expects 1.
  EXPECT_EQ(db.text("SELECT CardKind || '|' || CardMoneyFen || '|' || CardTypeName FROM tJFRecord "
                    "ORDER BY MainID DESC LIMIT 1"),
            "0|5000|联通充值卡");
  const int64_t balance = db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'");
  // The label shows the balance in yuan with two decimals: 123456 fen, for example, becomes
  // "账户余额：￥1234.56".
  EXPECT_EQ(s.in<QLabel>("stpRestmoney")->text(), "账户余额：￥" + QString::number(balance / 100.0, 'f', 2));
  EXPECT_EQ(s.form->focusWidget(), types);

  // The picture is written only when the variable names a folder; otherwise the test goes on
  // without it.
  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    s.form->resize(1280, 800);
    test::Spin(200);
    EXPECT_TRUE(s.form->grab().save(folder + "/payment_card.png"));
  }

  values->setCurrentText("100");
  s.boxes->clear();
  ASSERT_TRUE(s.press("RzBitBtn1"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"该充值卡已销售完毕，请稍后再试！"});
  EXPECT_EQ(s.boxes->captions(), QStringList{"系统提示"});
  EXPECT_EQ(s.line("edtCardPw")->text().toStdString(), sold);
  EXPECT_EQ(db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"), balance);

  // Fetching the types again chooses none and keeps the card sold on the page.
  s.in<QToolButton>("SpeedButton3")->click();
  EXPECT_EQ(types->currentIndex(), -1);
  EXPECT_EQ(values->count(), 0);
  EXPECT_EQ(s.line("edtCardPw")->text().toStdString(), sold);

  // Another type shows no card any more.
  types->setCurrentIndex(0);
  // A code belongs to its type: choosing index 0 clears edtCardPw.
  EXPECT_TRUE(s.line("edtCardPw")->text().isEmpty());
}

// On TabSheet2 a game point card is bought with RzBitBtn3. The latest record must hold CardKind 1,
// 3000 fen, and the very number and code shown in edtAccount and edtDKPW.
TEST(CardPages, AGamePointCardShowsItsNumberAndCode) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.openPayment(false);
  s.page("TabSheet2");
  s.loadCatalogs();
  s.in<QComboBox>("cmbDKType")->setCurrentIndex(0);  // 盛大游戏点卡
  EXPECT_EQ(Items(s.in<QComboBox>("cmbDKMoney")), (QStringList{"10", "30"}));
  s.in<QComboBox>("cmbDKMoney")->setCurrentText("30");
  ASSERT_TRUE(s.press("RzBitBtn3"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"购买完成"});
  test::TestDb db(s.server.dbPath());
  EXPECT_EQ(db.text("SELECT CardKind || '|' || CardMoneyFen || '|' || CardNo || '|' || PW FROM tJFRecord "
                    "ORDER BY MainID DESC LIMIT 1"),
            "1|3000|" + s.line("edtAccount")->text().toStdString() + "|" + s.line("edtDKPW")->text().toStdString());
  EXPECT_FALSE(s.line("edtDKPW")->text().isEmpty());
}

}  // namespace
}  // namespace marlo
