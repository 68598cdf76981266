// The quick top-up panel through the real topupd: the checks, every row of
// the result table from a situation the server is really in, the day's
// figures after a sale, and the receipt.
#include <QLabel>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

#include "client/core/state/login_expiry.h"
#include "client/platform/receipt/receipt_report.h"
#include "main_fixture.h"
#include "silent_server.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::MainSetup;
using test::WaitUntil;

TEST(QuickTopUp, RefusalsComeInTheirOrderBeforeAnyConfirmation) {
  MainSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.open();
  test::TestDb db(s.server.dbPath());
  const int64_t records = db.integer("SELECT count(*) FROM tJFRecord");
  const int32_t seq = State().SaleSeq;
  struct Case {
    const char* number;
    const char* amount;
    const char* text;
    const char* focus;
    const char* amountAfter;
  } cases[] = {
      {"", "abc", "请输入充值电话号码！", "edtTel", "abc"},
      {"139", "0", "请输入充值金额！", "edtMoney", ""},
      {"139", "五十", "“五十”不是有效的金额", "edtMoney", "五十"},
      {"139", "50", "您输入的电话号码长度为：3 ，请输入大于7位长度的电话号码！", "edtTel", "50"},
      {"13912a45678", "50", "手机号码只能包含数字，请输入正确的手机号码！", "edtTel", "50"},
  };
  for (const Case& c : cases) {
    s.boxes->clear();
    EXPECT_FALSE(s.sell(QString::fromUtf8(c.number), QString::fromUtf8(c.amount))) << c.text;
    EXPECT_EQ(s.boxes->texts(), QStringList{QString::fromUtf8(c.text)});
    EXPECT_EQ(QApplication::focusWidget(), s.edit(c.focus)) << c.text;
    EXPECT_EQ(s.edit("edtMoney")->text(), QString::fromUtf8(c.amountAfter));
  }
  // Nothing went to the server.
  EXPECT_EQ(State().SaleSeq, seq);
  EXPECT_EQ(db.integer("SELECT count(*) FROM tJFRecord"), records);
}

TEST(QuickTopUp, ASaleAddsToTheDayAndShowsTheBalance) {
  MainSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.open();
  SaleSummary day{};
  day.count = 2;
  day.amount = 3000;
  day.balance = 100;
  s.form->ShowSaleTotals(day, false);
  const int32_t seq = State().SaleSeq;
  ASSERT_TRUE(s.sell(" 13912340008 ", "50"));
  EXPECT_TRUE(s.boxes->texts().isEmpty()) << s.boxes->texts().join("|").toStdString();
  test::TestDb db(s.server.dbPath());
  const int64_t balance = db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'");
  // The day's amount grows by what the server charged (the face value less the account's rebate).
  const int64_t charged = -db.integer("SELECT JFJEFen FROM tJFRecord ORDER BY MainID DESC LIMIT 1");
  EXPECT_EQ(s.edit("edtJFBS")->text(), "3");
  EXPECT_EQ(s.edit("edtJFJE")->text(), QString::number((3000 + charged) / 100.0, 'f', 2));
  EXPECT_EQ(s.edit("edtZHYE")->text(), QString::number(balance / 100.0, 'f', 2));
  EXPECT_EQ(s.find<QLabel>("edtRestmoney")->text(), "账户余额：" + s.edit("edtZHYE")->text());
  EXPECT_EQ(State().SaleSeq, seq + 1);
  EXPECT_TRUE(s.edit("edtTel")->text().isEmpty());
  EXPECT_TRUE(s.edit("edtMoney")->text().isEmpty());
  EXPECT_EQ(s.form->focusWidget(), s.edit("edtTel"));
  // The request as the server booked it: trimmed number, the location and
  // card type shown (none looked up here), the main button's city.
  EXPECT_EQ(db.text("SELECT AddTelNum || '|' || CardGSD || '|' || CardType || '|' || tCity_MainID || '|' || MZFen "
                    "FROM tJFRecord ORDER BY MainID DESC LIMIT 1"),
            "13912340008|中国|未知|1|-5000");
}

TEST(QuickTopUp, EveryResultFromARealServerSituation) {
  struct Case {
    const char* name;
    const char* user;
    const char* setup;  // SQL on the server's database after the login
    const char* button;
    const char* number;
    const char* amount;
    const char* payPassword;
    bool sellTwice;
    const char* text;
    const char* caption;
  } cases[] = {
      {"carrier float short", "8001", "UPDATE tYYS SET YEFen = 0 WHERE MainID = 1", "btnOK", "13912340008", "50",
       test::kPayPassword, false, "系统维护，请留意公告！", "充值失败"},
      {"carrier float short, province", "8001", "UPDATE tYYS SET YEFen = 0 WHERE MainID = 1", "RzBitBtn2",
       "13912340008", "50", test::kPayPassword, false, "运营商充值账户余额不足！", "充值失败"},
      {"carrier float short, other province", "8001", "UPDATE tYYS SET YEFen = 0 WHERE MainID = 1", "RzBitBtn1",
       "13912340008", "50", test::kPayPassword, false, "运营商充值账户余额不足！", "充值失败"},
      {"account without money", "800102", nullptr, "btnOK", "13912340008", "500", test::kPayPassword, false,
       "账户余额不足！", "充值失败"},
      {"carrier payments off", "8001", "UPDATE tYYS SET IsActive = 0 WHERE MainID = 1", "btnOK", "13912340008",
       "50", test::kPayPassword, false, "暂不支持该运营商的缴费！", "充值失败"},
      {"carrier gateway down", "8001", "UPDATE tYYS SET IsOnline = 0 WHERE MainID = 1", "btnOK", "13912340008",
       "50", test::kPayPassword, false, "连接该运营商设备失败！", "充值失败"},
      {"same number again", "8001", nullptr, "btnOK", "13912340008", "50", test::kPayPassword, true,
       "同一号码在 10 分钟内不能重复充值！", "充值失败"},
      {"other computer", "8001",
       "UPDATE tJMYH SET IsNeedCheckCli = 1, CliSnStr = '11111111111111111111111111111111' WHERE YYZH = '8001'",
       "btnOK", "13912340008", "50", test::kPayPassword, false, "该帐号不能在此计算机缴费，请与服务商联系！",
       "充值失败"},
      {"amount not in whole yuan", "8001", nullptr, "btnOK", "13912340008", "50.5", test::kPayPassword, false,
       "缴费金额不符！", "充值失败"},
      {"wrong pay password", "8001", nullptr, "btnOK", "13912340008", "50", "000000", false, "充值失败！11",
       "充值失败"},
  };
  for (const Case& c : cases) {
    MainSetup s(c.user);
    ASSERT_TRUE(s.loggedIn) << s.server.log();
    if (c.setup) test::TestDb(s.server.dbPath()).exec(c.setup);
    s.open();
    if (c.sellTwice) {
      ASSERT_TRUE(s.sell(c.number, c.amount, c.button, c.payPassword));
    }
    s.boxes->clear();
    const QString before = s.edit("edtZHYE")->text();
    ASSERT_TRUE(s.sell(c.number, c.amount, c.button, c.payPassword)) << c.name;
    EXPECT_EQ(s.boxes->texts(), QStringList{QString::fromUtf8(c.text)}) << c.name;
    EXPECT_EQ(s.boxes->captions(), QStringList{QString::fromUtf8(c.caption)}) << c.name;
    // A refused sale keeps what was typed and the figures as they were.
    EXPECT_EQ(s.edit("edtTel")->text(), c.number) << c.name;
    EXPECT_EQ(s.edit("edtMoney")->text(), c.amount) << c.name;
    EXPECT_EQ(s.edit("edtZHYE")->text(), before) << c.name;
    EXPECT_TRUE(s.find<QLabel>("Panel1")->isHidden());
  }
}

TEST(QuickTopUp, AServerThatNeverAnswersAndOneThatIsGone) {
  MainSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  test::SilentServer silent;
  ASSERT_TRUE(InitAPI("127.0.0.1", silent.port(), 1, silent.port()));
  s.open();
  ASSERT_TRUE(s.sell("13912340008", "50"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"命令已发送，请查看交易流水是否有缴费成功！"});
  EXPECT_EQ(s.boxes->captions(), QStringList{"系统提示"});
  silent.close();
  s.boxes->clear();
  ASSERT_TRUE(s.sell("13912340008", "50"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"充值失败: 4"});
  EXPECT_EQ(s.boxes->captions(), QStringList{"充值失败"});
}

// A number typed digit by digit shows its home location once nine digits
// are in, from the local number-range table when it knows the prefix and else
// from Ferrow; the sale carries what was shown.
TEST(QuickTopUp, TypedNumberShowsItsHomeLocationAndTheSaleCarriesIt) {
  struct Case {
    const char* name;
    bool localRow;
    const char* location;
    const char* cardType;
  } cases[] = {
      {"local table", true, "江苏,常州", "全球通"},
      {"Ferrow", false, "江苏省,常州市", "中国移动"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainSetup s;
    ASSERT_TRUE(s.loggedIn) << s.server.log();
    if (c.localRow) ASSERT_TRUE(s.data.adcCliData.addPhoneRange({1391234, 1391234, "江苏", "常州", "全球通", "0519"}));
    s.open(/*startWorkers=*/true);
    QLineEdit* tel = s.edit("edtTel");
    tel->setFocus();
    QTest::keyClicks(tel, "13912340008");
    const QLabel* location = s.find<QLabel>("stLocal");
    const QLabel* cardType = s.find<QLabel>("stCardType");
    EXPECT_TRUE(WaitUntil([&] { return location->text() == QString::fromUtf8(c.location); }))
        << location->text().toStdString();
    EXPECT_EQ(cardType->text(), QString::fromUtf8(c.cardType));

    ASSERT_TRUE(s.sell("13912340008", "50"));
    EXPECT_TRUE(s.boxes->texts().isEmpty()) << s.boxes->texts().join("|").toStdString();
    test::TestDb db(s.server.dbPath());
    const char* lastSale = "SELECT CardGSD || '|' || CardType FROM tJFRecord ORDER BY MainID DESC LIMIT 1";
    EXPECT_EQ(db.text(lastSale), std::string(c.location) + "|" + c.cardType);

    // The same number typed again, and a neighbour: their first nine digits
    // are not looked up again, and the labels (and the sale) keep the answer.
    for (const char* again : {"13912340008", "13912340009"}) {
      SCOPED_TRACE(again);
      EXPECT_EQ(location->text(), "中国");  // the emptied box
      QTest::keyClicks(tel, again);
      EXPECT_TRUE(WaitUntil([&] { return location->text() == QString::fromUtf8(c.location); }))
          << location->text().toStdString();
      EXPECT_EQ(cardType->text(), QString::fromUtf8(c.cardType));
      tel->clear();
    }
    s.boxes->clear();
    QTest::keyClicks(tel, "13912340009");
    ASSERT_TRUE(s.sell("13912340009", "50"));
    EXPECT_TRUE(s.boxes->texts().isEmpty()) << s.boxes->texts().join("|").toStdString();
    EXPECT_EQ(db.text(lastSale), std::string(c.location) + "|" + c.cardType);
  }
}

// The server restarts on a new database under a logged-in counter: the sale
// is answered "not logged in"; the operator is told so once, logs in again
// from the main window, and the next sale goes through.
TEST(QuickTopUp, AServerThatLostTheLoginOffersTheLoginWindowAgain) {
  MainSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  State().ServerAdress = "127.0.0.1";
  s.open();
  ASSERT_TRUE(s.server.restartOnNewDatabase()) << s.server.log();

  QStringList asked;
  std::unique_ptr<test::OnModal> relogin;
  s.boxes->yes = [&](const QString& text) {
    asked << text;
    relogin = std::make_unique<test::OnModal>([](QWidget* window) {
      window->findChild<QLineEdit*>(QStringLiteral("edtUserNo"))->setText(QStringLiteral("8001"));
      window->findChild<QLineEdit*>(QStringLiteral("EdtPW"))->setText(QString::fromLatin1(test::kPassword));
      window->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    return true;
  };
  ASSERT_TRUE(s.sell("13912340008", "50"));
  ASSERT_TRUE(WaitUntil([&] { return relogin && relogin->done() && !LoginExpired(); }, 10000))
      << s.boxes->texts().join("|").toStdString();
  EXPECT_EQ(asked, QStringList{"登录已失效，请重新登入\n是否返回登入窗口？"});
  EXPECT_EQ(s.boxes->yesWasDefault(asked.value(0)), true);
  EXPECT_TRUE(s.boxes->texts() == asked) << s.boxes->texts().join("|").toStdString();  // nothing else was said

  s.boxes->clear();
  ASSERT_TRUE(s.sell("13912340008", "50"));
  EXPECT_EQ(s.boxes->texts(), QStringList{}) << s.boxes->texts().join("|").toStdString();
  EXPECT_EQ(s.edit("edtJFBS")->text(), "1");  // the sale after the new login counts
}

TEST(QuickTopUp, CancelledConfirmationSendsNothing) {
  MainSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.open();
  const int32_t seq = State().SaleSeq;
  ASSERT_TRUE(s.sell("13912340008", "50", "btnOK", nullptr));
  EXPECT_TRUE(s.boxes->texts().isEmpty());
  EXPECT_EQ(State().SaleSeq, seq);
  EXPECT_EQ(s.edit("edtTel")->text(), "13912340008");
  EXPECT_EQ(s.form->focusWidget(), s.edit("edtTel"));
}

TEST(QuickTopUp, ReceiptOnRequestWithItsValuesAndOffsets) {
  MainSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  State().IsNeedPrint = true;
  State().Adress = "常州天宁营业厅";
  State().BillMemo = "谢谢惠顾";
  State().moX[1] = 12;  // moTel
  State().moY[1] = 7;
  State().moX[3] = -4;  // moPayMoney
  s.open();

  std::vector<receipt::DrawnObject> drawn, drawnAgain;
  receipt::ReceiptTemplate design;
  bool panelUp = true;
  s.boxes->yes = [&](const QString& text) {
    EXPECT_EQ(text, "充值完成,是否打印收据?");
    panelUp = s.form->findChild<QWidget*>("Panel1")->isVisible();
    // The page as the window prints it, while the sale is still in its boxes.
    receipt::ReceiptReport report;
    EXPECT_TRUE(report.load(s.form->receiptTemplatePath())) << report.error().toStdString();
    design = report.design();
    report.setGetValue([&](const QString& name) { return s.form->frPrintGetValue(name); });
    report.setBeforePrint([&](receipt::ReceiptTemplate& page) { s.form->frPrintBeforePrint(page); });
    QPicture page, again;
    drawn = report.render(page).value_or(std::vector<receipt::DrawnObject>{});
    drawnAgain = report.render(again).value_or(std::vector<receipt::DrawnObject>{});
    return true;
  };
  ASSERT_TRUE(s.sell("13912340008", "50"));
  EXPECT_EQ(s.boxes->yesWasDefault("充值完成,是否打印收据?"), true);

  auto find = [](const std::vector<receipt::DrawnObject>& objects, const char* name) {
    for (const auto& o : objects)
      if (o.name == QLatin1String(name)) return o;
    return receipt::DrawnObject{};
  };
  EXPECT_EQ(find(drawn, "moTel").text, "13912340008");
  EXPECT_FALSE(panelUp);  // the busy panel is gone before the question
  EXPECT_EQ(find(drawn, "moPayMoney").text, "50.00");
  EXPECT_EQ(find(drawn, "moDXMoney").text, "伍拾元整");
  EXPECT_EQ(find(drawn, "moPayItem").text, "预存话费");
  EXPECT_EQ(find(drawn, "moAdress").text, "常州天宁营业厅");
  EXPECT_EQ(find(drawn, "moBillMemo").text, "谢谢惠顾");
  EXPECT_TRUE(find(drawn, "picBill").name.isEmpty());  // the bill picture is not printed
  // Each field moved by its own offset, once, however often the page is drawn.
  const QRectF tel = design.find("moTel")->rect;
  EXPECT_EQ(find(drawn, "moTel").rect, tel.translated(12, 7));
  EXPECT_EQ(find(drawnAgain, "moTel").rect, tel.translated(12, 7));
  EXPECT_EQ(find(drawn, "moPayMoney").rect, design.find("moPayMoney")->rect.translated(-4, 0));
  EXPECT_EQ(find(drawn, "moDate").rect, design.find("moDate")->rect);

  // No printer here: the receipt went to a PDF file beside the program, and the operator was told.
  const QStringList texts = s.boxes->texts();
  ASSERT_EQ(texts.size(), 2) << texts.join("|").toStdString();
  EXPECT_TRUE(texts[1].contains("Receipts")) << texts[1].toStdString();
  bool pdf = false;
  for (const auto& f : std::filesystem::directory_iterator(s.dir.file("Receipts"))) pdf |= f.path().extension() == ".pdf";
  EXPECT_TRUE(pdf);
}

}  // namespace
}  // namespace marlo
