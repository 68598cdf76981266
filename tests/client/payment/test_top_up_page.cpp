// The top-up page of the payment window against the real topupd: a top-up
// from the number box to the carrier's answer in the list, the checks, the
// duplicate-order guard, the balance warning, and the window's frame.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

#include <gtest/gtest.h>

#include "client/core/journal/sale_journal.h"
#include "common/datetime.h"
#include "payment_fixture.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::PaymentSetup;
using test::WaitUntil;

const char* kLastSale = "FROM tJFRecord ORDER BY MainID DESC LIMIT 1";

std::string LastSale(test::TestDb& db, const char* columns) {
  return db.text((std::string("SELECT ") + columns + " " + kLastSale).c_str());
}

TEST(TopUpPage, ATopUpIsListedWaitingAndTurnsDoneWhenTheCarrierConfirms) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  State().IsNeedPrint = false;
  s.openPayment(true);
  WaitUntil([&] { return s.in<QComboBox>("cmbCity")->count() > 0; });
  ASSERT_GT(s.in<QComboBox>("cmbCity")->count(), 0);
  const int32_t seq = State().SaleSeq;
  // The day's figures as the worker fetched them at its start.
  WaitUntil([&] { return !s.edit("edtJFBS")->text().isEmpty(); });
  const int salesBefore = s.edit("edtJFBS")->text().toInt();

  ASSERT_TRUE(s.sellHere(QStringLiteral("13912340008"), QStringLiteral("50")));
  EXPECT_TRUE(s.boxes->texts().isEmpty()) << s.boxes->texts().join("|").toStdString();
  EXPECT_EQ(State().SaleSeq, seq + 1);
  test::TestDb db(s.server.dbPath());
  // Sent as typed, for the first city of the list, first attempt, with the raised sequence number.
  EXPECT_EQ(LastSale(db, "AddTelNum || '|' || MZFen || '|' || tCity_MainID || '|' || Attempt || '|' || SaleSeq"),
            "13912340008|-5000|1|1|" + std::to_string(seq + 1));
  // The list shows the sale on top, waiting, debited.
  EXPECT_EQ(s.listCell(0, "AddTelNum"), "13912340008");
  EXPECT_EQ(s.listCell(0, "JFJE"), "-50.00");
  EXPECT_EQ(s.listCell(0, "Type"), "等待处理");
  // The pane and the main window's totals show what the server booked.
  const int64_t balance = db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'");
  EXPECT_EQ(s.in<QLabel>("stpRestmoney")->text(), "账户余额：￥" + QString::number(balance / 100.0, 'f', 2));
  EXPECT_EQ(s.edit("edtJFBS")->text(), QString::number(salesBefore + 1));
  EXPECT_TRUE(s.line("edtTel")->text().isEmpty());
  EXPECT_TRUE(s.line("edtMoney")->text().isEmpty());
  EXPECT_TRUE(s.in<QPushButton>("btnOK")->isEnabled());

  // The network worker follows the order up until the carrier has answered.
  EXPECT_TRUE(WaitUntil([&] { return s.listCell(0, "Type") == "缴费成功"; }, 15000)) << s.listCell(0, "Type").toStdString();

  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    s.form->resize(1280, 800);
    test::Spin(200);
    EXPECT_TRUE(s.form->grab().save(folder + "/payment_top_up.png"));
  }
}

TEST(TopUpPage, RefusalsComeInTheirOrderAndSendNothing) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.openPayment(false);
  test::TestDb db(s.server.dbPath());
  const int64_t records = db.integer("SELECT count(*) FROM tJFRecord");
  const int32_t seq = State().SaleSeq;
  // No catalog yet: no city to choose.
  EXPECT_FALSE(s.sellHere(QStringLiteral("13912340008"), QStringLiteral("50")));
  EXPECT_EQ(s.boxes->texts(), QStringList{"请选择号码所在地！"});
  EXPECT_EQ(QApplication::focusWidget(), s.in<QComboBox>("cmbCity"));
  s.loadCatalogs();
  struct Case {
    const char* number;
    const char* amount;
    const char* text;
    const char* focus;
    const char* amountAfter;
  } cases[] = {
      {" ", "50", "请输入充值电话号码！", "edtTel", "50"},
      {"139", "0", "请输入充值金额！", "edtMoney", ""},
      {"13800000000a", "50", "手机号码只能包含数字，请输入正确的手机号码！", "edtTel", "50"},
  };
  for (const Case& c : cases) {
    s.boxes->clear();
    EXPECT_FALSE(s.sellHere(QString::fromUtf8(c.number), QString::fromUtf8(c.amount))) << c.text;
    EXPECT_EQ(s.boxes->texts(), QStringList{QString::fromUtf8(c.text)});
    EXPECT_EQ(s.boxes->captions(), QStringList{"系统提示"});
    EXPECT_EQ(QApplication::focusWidget(), s.line(c.focus)) << c.text;
    EXPECT_EQ(s.line("edtMoney")->text(), QString::fromUtf8(c.amountAfter));
    EXPECT_TRUE(s.in<QPushButton>("btnOK")->isEnabled());
  }
  // Cancelling the confirmation sends nothing either and keeps what was typed.
  s.boxes->clear();
  EXPECT_TRUE(s.sellHere(QStringLiteral("13912340008"), QStringLiteral("50"), nullptr));
  EXPECT_TRUE(s.boxes->texts().isEmpty());
  EXPECT_EQ(s.line("edtTel")->text(), "13912340008");
  EXPECT_EQ(s.line("edtMoney")->text(), "50");
  EXPECT_TRUE(s.in<QPushButton>("btnOK")->isEnabled());
  EXPECT_EQ(State().SaleSeq, seq);
  EXPECT_EQ(db.integer("SELECT count(*) FROM tJFRecord"), records);
}

TEST(TopUpPage, ANumberWithDashesGoesOutAsTyped) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.openPayment(false);
  s.loadCatalogs();
  ASSERT_TRUE(s.sellHere(QStringLiteral("138-0000-0000"), QStringLiteral("20")));
  test::TestDb db(s.server.dbPath());
  EXPECT_EQ(LastSale(db, "AddTelNum"), "138-0000-0000") << s.boxes->texts().join("|").toStdString();
}

TEST(TopUpPage, ASuspectedDuplicateIsSentAgainOnlyWhenTheOperatorSaysYes) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.openPayment(false);
  s.loadCatalogs();
  test::TestDb db(s.server.dbPath());
  ASSERT_TRUE(s.sellHere(QStringLiteral("13912340008"), QStringLiteral("50")));
  // Yes: the same request once more, attempt number count + 1, same sequence number.
  s.boxes->yes = [](const QString& text) { return text.contains(QStringLiteral("重复订单")); };
  s.boxes->clear();
  ASSERT_TRUE(s.sellHere(QStringLiteral("13912340008"), QStringLiteral("50")));
  EXPECT_EQ(s.boxes->texts(),
            QStringList{"系统怀疑为重复订单，请在缴费记录里查询是否有缴费记录，该号码已经交过 1 次，是否再次提交？"});
  EXPECT_EQ(s.boxes->yesWasDefault(s.boxes->texts().value(0)), false);
  EXPECT_EQ(LastSale(db, "Attempt || '|' || SaleSeq"), "2|" + std::to_string(State().SaleSeq));
  EXPECT_EQ(db.integer("SELECT count(*) FROM tJFRecord WHERE AddTelNum = '13912340008'"), 2);
  // Each request went through the journal: the refused one and its resubmission.
  std::string journaled;
  for (const JournalEntry& e : s.data.journal.entries({DateTime::now().toString().substr(0, 10), {}, {}}))
    journaled += e.kind + ":" + std::to_string(e.attempt) + ":" + std::to_string(static_cast<int>(e.state)) + " ";
  EXPECT_EQ(journaled, "topup:2:2 topup:1:3 topup:1:2 ");
  // No: the first answer stands.
  s.boxes->yes = [](const QString&) { return false; };
  s.boxes->clear();
  ASSERT_TRUE(s.sellHere(QStringLiteral("13912340008"), QStringLiteral("50")));
  ASSERT_EQ(s.boxes->texts().size(), 2);
  EXPECT_TRUE(s.boxes->texts()[0].contains(QStringLiteral("已经交过 2 次")));
  EXPECT_EQ(s.boxes->texts()[1], "不能重复充值！");
  EXPECT_EQ(s.boxes->captions()[1], "充值失败");
  EXPECT_EQ(db.integer("SELECT count(*) FROM tJFRecord WHERE AddTelNum = '13912340008'"), 2);
  EXPECT_EQ(s.line("edtTel")->text(), "13912340008");  // kept for a correction
}

TEST(TopUpPage, TheBalancePaneWarnsFromThreeHundredYuanDown) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  State().IsNeedPrint = true;
  s.openPayment(false);
  s.loadCatalogs();
  test::TestDb db(s.server.dbPath());
  ASSERT_TRUE(s.sellHere(QStringLiteral("13912340001"), QStringLiteral("50")));
  // With printing on the operator is asked about the receipt (answered No here).
  EXPECT_EQ(s.boxes->texts(), QStringList{"充值完成,是否打印收据?"});
  EXPECT_EQ(s.boxes->yesWasDefault("充值完成,是否打印收据?"), true);
  State().IsNeedPrint = false;
  const int64_t charge = -db.integer(("SELECT JFJEFen " + std::string(kLastSale)).c_str());
  struct Case {
    int64_t after;
    bool warned;
    const char* number;
  } cases[] = {{30000, true, "13912340002"}, {30001, false, "13912340003"}};
  auto* pane = s.in<QLabel>("stpRestmoney");
  for (const Case& c : cases) {
    db.exec(("UPDATE tJMYH SET ZHJEFen = " + std::to_string(c.after + charge) + " WHERE YYZH = '8001'").c_str());
    s.boxes->clear();
    ASSERT_TRUE(s.sellHere(QString::fromLatin1(c.number), QStringLiteral("50")));
    EXPECT_TRUE(s.boxes->texts().isEmpty()) << s.boxes->texts().join("|").toStdString();
    EXPECT_EQ(pane->text().contains(QStringLiteral("账户余额低于￥300元")), c.warned) << pane->text().toStdString();
    EXPECT_TRUE(pane->text().startsWith("账户余额：￥" + QString::number(c.after / 100.0, 'f', 2)));
    EXPECT_EQ(pane->styleSheet().contains(QStringLiteral("blue")), c.warned);
  }
}

TEST(TopUpPage, TheReceiptComesFromThePagesOwnStateAndAReprintHasNoSale) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  State().IsNeedPrint = true;
  s.openPayment(false);
  s.loadCatalogs();
  TTopUpPage& page = *s.pay->topUpPage();
  s.line("edtTel")->setText(QStringLiteral("13912340008"));
  page.ShowCustomer(QStringLiteral("13912340008"), QStringLiteral(" 张三 "), 0, 1234, QString());
  EXPECT_EQ(s.line("edtYE")->text(), "12.34");
  QMap<QString, QVariant> printed;
  auto capture = [&] {
    for (const char* name : {"TelNo", "TelName", "RestMoney", "PayMoney", "DXMoney", "PayItem"})
      printed[QString::fromLatin1(name)] = page.frPrintGetValue(QString::fromLatin1(name));
    return true;
  };
  s.boxes->yes = [&](const QString&) { return capture(); };
  ASSERT_TRUE(s.sellHere(QStringLiteral("13912340008"), QStringLiteral("50")));
  EXPECT_EQ(s.boxes->texts().value(0), "充值完成,是否打印收据?");
  EXPECT_EQ(printed["TelNo"].toString(), "13912340008");
  EXPECT_EQ(printed["TelName"].toString(), "张三");
  EXPECT_DOUBLE_EQ(printed["RestMoney"].toDouble(), 12.34);
  EXPECT_DOUBLE_EQ(printed["PayMoney"].toDouble(), 50.0);
  EXPECT_EQ(printed["DXMoney"].toString(), "伍拾元整");
  // No printer here: the receipt went to a PDF file beside the program.
  EXPECT_TRUE(s.boxes->texts().value(1).contains("Receipts")) << s.boxes->texts().join("|").toStdString();
  // The reprint after the sale: the boxes were emptied, so no number and no amount.
  s.boxes->clear();
  printed.clear();
  QTest::mouseClick(s.in<QPushButton>("RzBitBtn5"), Qt::LeftButton);
  EXPECT_EQ(s.boxes->texts().value(0), "是否打印收据?");
  EXPECT_EQ(s.boxes->yesWasDefault("是否打印收据?"), true);
  EXPECT_EQ(printed["TelNo"].toString(), "");
  EXPECT_TRUE(printed["PayMoney"].isNull());
  EXPECT_TRUE(printed["DXMoney"].isNull());
}

TEST(TopUpPage, ACompleteNumberFindsItsCustomerOnTheServer) {
  for (const bool autoFind : {true, false}) {
    SCOPED_TRACE(autoFind);
    PaymentSetup s;
    ASSERT_TRUE(s.loggedIn) << s.server.log();
    State().CanQueryCustomer = true;
    State().AutoFind = autoFind;
    s.openPayment(true);
    s.line("edtTel")->setText(QStringLiteral("13912345678"));
    // A full look-up brings the name; the basic one only the number and card type.
    EXPECT_TRUE(WaitUntil([&] { return s.line("edtCusTel")->text() == "13912345678"; }, 10000));
    EXPECT_EQ(s.line("edtTelName")->text().isEmpty(), !autoFind) << s.line("edtTelName")->text().toStdString();
  }
}

// Without its tab the top-up page is neither shown nor sells: the window
// opens on the first page it offers.
TEST(TopUpPage, WithoutTopUpsThePageHasNoTab) {
  for (const int userType : {0, 1}) {
    SCOPED_TRACE(userType);
    PaymentSetup s;
    ASSERT_TRUE(s.loggedIn) << s.server.log();
    State().UserType = userType;
    TAddPayForm& pay = s.openPayment(false);
    s.loadCatalogs();
    auto* pages = s.in<QTabWidget>("RzPageControl1");
    ASSERT_EQ(pages->count(), 8);
    EXPECT_EQ(pages->isTabVisible(0), userType == 1);
    EXPECT_EQ(pages->widget(0)->objectName(), "TabSheet1");
    EXPECT_EQ(pages->tabText(7), "批量缴费");
    EXPECT_EQ(pay.windowTitle(), userType == 1 ? "综合缴费" : "缴费");
    EXPECT_TRUE(pages->isTabVisible(pages->currentIndex()));
    EXPECT_EQ(pages->currentWidget()->objectName(), userType == 1 ? "TabSheet1" : "TabSheet8");
    EXPECT_EQ(pay.topUpPage()->isVisible(), userType == 1);

    test::TestDb db(s.server.dbPath());
    const int64_t records = db.integer("SELECT count(*) FROM tJFRecord");
    const int32_t seq = State().SaleSeq;
    EXPECT_EQ(s.sellHere(QStringLiteral("13912340008"), QStringLiteral("50")), userType == 1);
    if (userType == 0) pay.topUpPage()->btnOKClick();  // nor a press that does not come through the screen
    EXPECT_EQ(db.integer("SELECT count(*) FROM tJFRecord"), records + (userType == 1 ? 1 : 0));
    EXPECT_EQ(State().SaleSeq, seq + (userType == 1 ? 1 : 0));
  }
}

// Closing minimises the window; choosing it again brings it back as it was,
// maximised or not, with what was typed.
TEST(TopUpPage, ClosingMinimisesAndKeepsWhatWasTyped) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  TAddPayForm& pay = s.openPayment(false);
  s.loadCatalogs();
  s.line("edtTel")->setText(QStringLiteral("1391234"));
  auto* pages = s.in<QTabWidget>("RzPageControl1");
  pages->setCurrentIndex(3);
  auto* frame = qobject_cast<QMdiSubWindow*>(pay.parentWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isMaximized());
  for (const bool maximized : {true, false}) {
    SCOPED_TRACE(maximized);
    if (!maximized) frame->showNormal();
    frame->close();
    test::Spin(50);
    ASSERT_EQ(s.form->singleWindow(QStringLiteral("TAddPayForm")), &pay);
    EXPECT_TRUE(frame->isMinimized());
    s.form->OpenActionWindow(QStringLiteral("acAddPay"));
    test::Spin(50);
    EXPECT_EQ(s.form->singleWindow(QStringLiteral("TAddPayForm")), &pay);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(frame->isMaximized(), maximized);
    EXPECT_TRUE(pay.isVisible());
    EXPECT_EQ(s.form->mdiArea()->activeSubWindow(), frame);
    EXPECT_EQ(s.line("edtTel")->text(), "1391234");
    EXPECT_EQ(pages->currentIndex(), 3);
    EXPECT_GT(s.in<QComboBox>("cmbCity")->count(), 0);
  }
}

}  // namespace
}  // namespace marlo
