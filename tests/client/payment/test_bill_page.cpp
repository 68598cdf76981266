// The bill page of the payment window against the real topupd: the checks,
// a bill paid in whole yuan, an item the server has switched off, and the
// look-up of the customer behind an account.
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "payment_fixture.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::PaymentSetup;
using test::WaitUntil;

// Sets all three boxes on every call, so an empty argument clears whatever an earlier case typed
// instead of leaving it in place.
void FillBill(PaymentSetup& s, const char* account, const char* amount, const char* request) {
  s.line("edtPayAccount")->setText(QString::fromUtf8(account));
  s.line("edtMQFJE")->setText(QString::fromUtf8(amount));
  s.line("edtCusYQ")->setText(QString::fromUtf8(request));
}

TEST(BillPage, RefusalsComeInTheirOrderAndSendNothing) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn);
  s.openPayment(false);
  s.page("TabSheet4");
  test::TestDb db(s.server.dbPath());
  const int64_t records = db.integer("SELECT count(*) FROM tJFRecord");
  // No catalog: no item, whatever else is typed.
  FillBill(s, "0512345678", "100", "");
  // With no catalog loaded the item check refuses first, even though an account and a valid amount
  // are typed.
  EXPECT_FALSE(s.press("btnMQF"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"请选择缴费项目！"});
  // The refusal moves the focus to the box that caused it, which every check below also asserts.
  EXPECT_EQ(QApplication::focusWidget(), s.in<QComboBox>("cmbJFXM"));

  s.loadCatalogs();
  // Loading the catalogs selects the first item and fills the remark box from that item.
  EXPECT_EQ(s.in<QComboBox>("cmbJFXM")->currentText(), "常州电费");
  EXPECT_EQ(s.in<QPlainTextEdit>("moOtherBZ")->toPlainText(), "代缴常州供电公司电费，户号见电费单");
  // The account box is not checked; an amount that is no positive whole number is no amount.
  for (const char* amount : {"", "0", "-5", "12.5", "abc"}) {
    s.boxes->clear();
    FillBill(s, "", amount, "");
    EXPECT_FALSE(s.press("btnMQF")) << amount;
    EXPECT_EQ(s.boxes->texts(), QStringList{"请输入缴费金额！"}) << amount;
    EXPECT_EQ(QApplication::focusWidget(), s.line("edtMQFJE")) << amount;
  }
  // Beyond the request's field: never a wrapped figure.
  s.boxes->clear();
  // 42949673 yuan is 4294967300 fen, just past 2^32, so a 32-bit count would wrap it to 4 fen; the
  // page must refuse it rather than send that.
  FillBill(s, "0512345678", "42949673", "");
  EXPECT_FALSE(s.press("btnMQF"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"充值金额超出范围！"});
  // A text GBK cannot hold is refused before the dialog, naming the field.
  const struct {
    const char* account;
    const char* request;
    const char* text;
    const char* focus;
  } unreadable[] = {
      {"0512\u00A0345678", "", "缴费账号含有无法识别的字符！", "edtPayAccount"},
      {"0512345678\U0001F600", "开发票", "缴费账号含有无法识别的字符！", "edtPayAccount"},
      {"0512345678", "开\U0001F600发票", "顾客要求含有无法识别的字符！", "edtCusYQ"},
  };
  // The balance is read first so the loop can prove that no refused case charged the account.
  const int64_t balance = db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'");
  for (const auto& c : unreadable) {
    s.boxes->clear();
    FillBill(s, c.account, "100", c.request);
    EXPECT_FALSE(s.press("btnMQF")) << c.text;
    EXPECT_EQ(s.boxes->texts(), QStringList{QString::fromUtf8(c.text)});
    EXPECT_EQ(QApplication::focusWidget(), s.line(c.focus)) << c.text;
  }
  EXPECT_EQ(db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"), balance);
  // A refusal before sending leaves the button enabled for the next try.
  EXPECT_TRUE(s.in<QPushButton>("btnMQF")->isEnabled());
  EXPECT_EQ(db.integer("SELECT count(*) FROM tJFRecord"), records);
}

TEST(BillPage, ABillInWholeYuanIsBookedAndTheBoxesEmptied) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn);
  s.openPayment(false);
  s.page("TabSheet4");
  s.loadCatalogs();
  s.in<QComboBox>("cmbJFXM")->setCurrentIndex(1);  // 常州水费
  EXPECT_EQ(s.in<QPlainTextEdit>("moOtherBZ")->toPlainText(), "代缴常州通用自来水公司水费");
  const int32_t seq = State().SaleSeq;
  // Leaving the box shows the amount grouped by thousands.
  s.line("edtMQFJE")->setText("1250");
  // QLineEdit::setText does not emit editingFinished, so the signal is raised by hand to run the
  // formatting done on leaving the box.
  emit s.line("edtMQFJE")->editingFinished();
  EXPECT_EQ(s.line("edtMQFJE")->text(), "1,250");
  // The surrounding spaces are trimmed before sending, as the record below shows.
  s.line("edtPayAccount")->setText(" 0519000123 ");
  s.line("edtCusYQ")->setText(" 开发票 ");

  ASSERT_TRUE(s.press("btnMQF"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"提交完成"});
  test::TestDb db(s.server.dbPath());
  // 1250 yuan is booked as -125000 fen under item 2 with the trimmed request as its memo, and it
  // takes exactly the next sale sequence number.
  EXPECT_EQ(db.text("SELECT PayAccount || '|' || MZFen || '|' || tTradeKind_MainID || '|' || Memo || '|' || SaleSeq "
                    "FROM tJFRecord ORDER BY MainID DESC LIMIT 1"),
            "0519000123|-125000|2|开发票|" + std::to_string(seq + 1));
  const int64_t balance = db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'");
  EXPECT_EQ(s.in<QLabel>("stpRestmoney")->text(), "账户余额：￥" + QString::number(balance / 100.0, 'f', 2));
  for (const char* box : {"edtPayAccount", "edtMQFJE", "edtCusYQ"}) EXPECT_TRUE(s.line(box)->text().isEmpty()) << box;
  EXPECT_EQ(s.form->focusWidget(), s.line("edtPayAccount"));
}

TEST(BillPage, AnItemSwitchedOffAtTheServerIsRefusedAndTheBoxesKept) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn);
  s.openPayment(false);
  s.page("TabSheet4");
  s.loadCatalogs();
  test::TestDb db(s.server.dbPath());
  // The item is switched off only in the server's database after the client has listed it, so the
  // refusal must come from the server.
  db.exec("UPDATE tTradeKind SET IsActive = 0 WHERE MainID = 1");
  const int64_t balance = db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'");
  FillBill(s, "0512345678", "80", "加急");
  // This refusal comes back from the server, so press still reports true.
  ASSERT_TRUE(s.press("btnMQF"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"该缴费项目未启用，请与服务商联系！"});
  EXPECT_EQ(s.boxes->captions(), QStringList{"充值失败"});
  EXPECT_EQ(db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"), balance);
  // On a server refusal the boxes keep what was typed so the clerk can correct and resend.
  EXPECT_EQ(s.line("edtPayAccount")->text(), "0512345678");
  EXPECT_EQ(s.line("edtMQFJE")->text(), "80");
  EXPECT_EQ(s.line("edtCusYQ")->text(), "加急");
}

TEST(BillPage, TheAccountLookUpShowsTheCustomerOnlyWithTheRight) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn);
  s.openPayment(true);
  s.page("TabSheet4");
  // The item list fills after the window opens in this setup, so the test waits for it before
  // acting.
  WaitUntil([&] { return s.in<QComboBox>("cmbJFXM")->count() > 0; });
  s.line("edtPayAccount")->setText(" 0512345678 ");

  // Without the right the look-up stops at a message and the customer pane stays hidden.
  State().CanQueryCustomer = false;
  s.in<QPushButton>("btnFindDF")->click();
  EXPECT_EQ(s.boxes->texts(), QStringList{"无查询权限"});
  EXPECT_FALSE(s.in<QGroupBox>("GroupBox7")->isVisible());

  State().CanQueryCustomer = true;
  s.in<QPushButton>("btnFindDF")->click();
  EXPECT_TRUE(s.in<QGroupBox>("GroupBox7")->isVisible());
  // While the look-up runs both search buttons are disabled; they come back only when the reply
  // arrives.
  EXPECT_FALSE(s.in<QPushButton>("btnFindDF")->isEnabled());
  EXPECT_FALSE(s.in<QPushButton>("btnFind")->isEnabled());
  auto* info = s.in<QLabel>("labDFInfo");
  EXPECT_TRUE(WaitUntil([&] { return s.in<QPushButton>("btnFindDF")->isEnabled(); }, 10000));
  // Three lines, the balance as money.
  EXPECT_EQ(info->text(), "账 号：0512345678\n姓 名：赵丽华\n余 额：234.56");
  EXPECT_TRUE(s.in<QPushButton>("btnFind")->isEnabled());

  test::TestDb db(s.server.dbPath());
  // 10000000 fen must show as 100000.00 with no grouping, and 50 fen as 0.50 with its leading
  // zero.
  for (const auto& [fen, shown] : {std::pair{10000000, "100000.00"}, std::pair{50, "0.50"}}) {
    db.exec(("UPDATE tCusInfo SET CusYEFen = " + std::to_string(fen) + " WHERE CusTel = '0512345678'").c_str());
    s.in<QPushButton>("btnFindDF")->click();
    EXPECT_TRUE(WaitUntil([&] { return s.in<QPushButton>("btnFindDF")->isEnabled(); }, 10000));
    // section from index 2 keeps only the third line, the balance.
    EXPECT_EQ(info->text().section(QLatin1Char('\n'), 2), QStringLiteral("余 额：") + shown);
  }
}

}  // namespace
}  // namespace marlo
