// The number page against the real topupd with pages of four rows: the
// search conditions, paging and the jump box, the number card sold through
// the customer dialog, and bids through the bid dialog.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "client/payment/numbers/number_page.h"
#include "payment_fixture.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::OnModal;
using test::PaymentSetup;

// Each test gets a payment window on TabSheet3 against a server with pages of four rows. The plans
// and operators are loaded before LoadCatalogs, so the page and its dialogs have both catalogs.
class NumberPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.loggedIn) << s.server.log();
    s.openPayment(false);
    s.page("TabSheet3");
    GetYYSTC(&s.data.adqYYSTC);
    OpenAndExec(&s.data.adqYYS, 177, "select * from tYYS where IsActive=1");
    s.pay->LoadCatalogs();
    page = s.pay->numberPage();
  }

  template <class W>
  W* at(const char* name) const {
    W* widget = page->findChild<W*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // The MainID of account 8001, used to count its own numbers beside the public ones.
  int accountId() { return static_cast<int>(db.integer("SELECT MainID FROM tJMYH WHERE YYZH = '8001'")); }

  // Types the cells of the pattern box (digits fill the cells from the first).
  void search(const QString& cells, const char* kind = "-", bool won = false) {
    at<QLineEdit>("edtPhone")->clear();
    at<QLineEdit>("edtPhone")->setCursorPosition(0);
    QTest::keyClicks(at<QLineEdit>("edtPhone"), cells);
    at<QComboBox>("cmbPhoneKind")->setCurrentText(QString::fromUtf8(kind));
    at<QCheckBox>("ckbZB")->setChecked(won);
    at<QToolButton>("tbtnSel")->click();
  }
  QString cell(int row, const char* field) const {
    const auto& columns = page->dbgKZXH->columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
      if (columns[c].field == QLatin1String(field)) return page->dbgKZXH->cellText(row, c);
    return {};
  }
  // Types a page number into edtNum, and Return triggers the jump.
  void jump(const char* text) {
    at<QLineEdit>("edtNum")->clear();
    QTest::keyClicks(at<QLineEdit>("edtNum"), QString::fromUtf8(text));
    QTest::keyClick(at<QLineEdit>("edtNum"), Qt::Key_Return);
  }

  PaymentSetup s{{"--page-size", "4"}};
  test::TestDb db{s.server.dbPath()};
  TNumberPage* page = nullptr;
};

// Typing "139" yields a LIKE pattern of 11 characters, with eight underscores. The count expected
// is the free numbers (State = 0) that are public or this account's.
TEST_F(NumberPage, SearchesPagesAndJumps) {
  search("139");
  EXPECT_TRUE(page->condition().contains("PhoneNum like '139________'")) << page->condition().toStdString();
  const int id = accountId();
  const int64_t matching = db.integer(
      "SELECT count(*) FROM tPhoneNum WHERE State = 0 AND PhoneNum LIKE '139%' AND (PhoneKind = 0 OR tJMYH_MainID = " +
      std::to_string(id) + ")");
  ASSERT_GT(matching, 8) << "the demo stock fills more than two pages";
  // The page count is rounded up: 10 matching rows give (10 + 3) / 4 = 3 pages.
  const int pages = static_cast<int>((matching + 3) / 4);
  EXPECT_EQ(at<QLabel>("labRecordJE")->text(), QStringLiteral("总记录数： %1").arg(matching));
  EXPECT_EQ(at<QLabel>("labPage")->text(), QStringLiteral("总共有 %1 页/当前第 1 页").arg(pages));
  EXPECT_EQ(page->rows().recordCount(), 4);
  EXPECT_TRUE(cell(0, "PhoneNum").startsWith("139"));
  EXPECT_FALSE(at<QPushButton>("btnPrior")->isEnabled());
  EXPECT_TRUE(at<QPushButton>("btnNext")->isEnabled());

  at<QPushButton>("btnLast")->click();
  EXPECT_EQ(page->page(), pages);
  EXPECT_FALSE(at<QPushButton>("btnNext")->isEnabled());
  // The last page holds the rest: with 10 rows and 3 pages, 10 - 4 * 2 = 2 rows.
  EXPECT_EQ(page->rows().recordCount(), static_cast<int>(matching - 4 * (pages - 1)));

  // Page 0 and the page after the last are both refused with the same text, and nothing is
  // fetched, so the page stays the last.
  for (const std::string& refused : {std::string("0"), std::to_string(pages + 1)}) {
    s.boxes->clear();
    jump(refused.c_str());
    EXPECT_EQ(s.boxes->texts(), QStringList{"跳转页数要大于零，小于最大页数！"}) << refused;
    EXPECT_EQ(page->page(), pages) << "nothing fetched for " << refused;
  }
  jump("2");
  EXPECT_EQ(at<QLabel>("labPage")->text(), QStringLiteral("总共有 %1 页/当前第 2 页").arg(pages));
  EXPECT_EQ(page->rows().recordCount(), 4);
}

// With the won box checked, the condition holds IsJP= and no PhoneKind=0 clause, even though 公有 is
// chosen.
TEST_F(NumberPage, TheWonBoxIgnoresTheKindAndNoRowsFetchNothing) {
  search("", "公有", true);
  EXPECT_TRUE(page->condition().contains("IsJP=")) << page->condition().toStdString();
  EXPECT_FALSE(page->condition().contains(" and PhoneKind=0 ")) << "the kind list is not read";
  EXPECT_TRUE(s.boxes->shown.empty());

  // No number matches: both labels show 0 while page() stays 1, the rows are never opened, and all
  // four paging buttons are disabled.
  search("00000000000");
  EXPECT_EQ(at<QLabel>("labRecordJE")->text(), "总记录数： 0");
  EXPECT_EQ(at<QLabel>("labPage")->text(), "总共有 0 页/当前第 0 页");
  EXPECT_EQ(page->page(), 1);
  EXPECT_EQ(page->total(), 0);
  EXPECT_FALSE(page->rows().active()) << "no page was fetched";
  for (const char* name : {"btnFirst", "btnPrior", "btnNext", "btnLast"}) EXPECT_FALSE(at<QPushButton>(name)->isEnabled()) << name;
}

// The dialog shows the plan fixed and disabled and an empty, editable SIM box. A missing SIM
// number and an address GBK cannot hold are each refused before the purchase question. The third
// OK sells the number, setting its State to 1 and writing a record with the SIM trimmed.
TEST_F(NumberPage, ANumberCardIsSoldOnceThroughTheCustomerDialog) {
  // A public number whose plan is in the catalog and which comes without a SIM card.
  search("13961234567");
  ASSERT_EQ(page->rows().recordCount(), 1);
  bool planFixed = false;
  bool simOpen = false;
  QStringList refusals;
  // Only the purchase question is answered yes; any other question gets no.
  s.boxes->yes = [](const QString& q) { return q == QStringLiteral("是否要购买此张号码卡？"); };
  OnModal fill([&](QWidget* dialog) {
    auto* plan = dialog->findChild<QComboBox*>("cmbTC");
    auto* sim = dialog->findChild<QLineEdit*>("edtSIM");
    planFixed = plan->currentText() == QStringLiteral("全球通88元套餐") && !plan->isEnabled();
    simOpen = !sim->isReadOnly() && sim->text().isEmpty();
    auto* ok = dialog->findChild<QPushButton*>("BitBtn1");
    ok->click();  // no SIM card number yet
    refusals = s.boxes->texts();
    sim->setText(" 8986007777 ");
    dialog->findChild<QLineEdit*>("edtCusName")->setText(QStringLiteral("张三"));
    dialog->findChild<QLineEdit*>("edtZJH")->setText("320401199001011234");
    auto* address = dialog->findChild<QLineEdit*>("edtAdress");
    address->setText(QStringLiteral("常州\U0001F600"));
    ok->click();  // a text GBK cannot hold: refused before the question
    refusals = s.boxes->texts();
    address->setText(QStringLiteral("常州"));
    ok->click();
  });
  at<QToolButton>("ToolButton4")->click();
  ASSERT_TRUE(fill.done());
  EXPECT_EQ(s.boxes->yesWasDefault("是否要购买此张号码卡？"), true);
  EXPECT_TRUE(planFixed);
  EXPECT_TRUE(simOpen);
  EXPECT_EQ(refusals, (QStringList{"请输入SIM 卡号", "联系地址含有无法识别的字符！"}));
  EXPECT_EQ(s.boxes->texts().last(), "提交完成");
  EXPECT_EQ(db.integer("SELECT State FROM tPhoneNum WHERE PhoneNum = '13961234567'"), 1);
  EXPECT_EQ(db.text("SELECT SIMNO || '|' || PhoneType || '|' || CusName FROM tJFRecord WHERE SaleKind = 7 AND "
                    "PhoneNum = '13961234567'"),
            "8986007777|全球通88元套餐|张三");
  EXPECT_EQ(db.unbalancedAccounts(), "");

  // The grid still shows the number: a second sale is refused by the server.
  s.boxes->clear();
  OnModal again([](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("edtSIM")->setText("8986008888");
    dialog->findChild<QPushButton*>("BitBtn1")->click();
  });
  at<QToolButton>("ToolButton4")->click();
  ASSERT_TRUE(again.done());
  EXPECT_EQ(s.boxes->texts().last(), "该号码已销售！");
}

// A number with a SIM card in stock shows that SIM read-only, and BitBtn2 cancels with no message
// at all.
TEST_F(NumberPage, ASimCardOfTheStockIsFixedAndOtherAgentsNumbersAreRefused) {
  search("15861235678");
  ASSERT_EQ(page->rows().recordCount(), 1);
  bool simFixed = false;
  OnModal look([&](QWidget* dialog) {
    auto* sim = dialog->findChild<QLineEdit*>("edtSIM");
    simFixed = sim->isReadOnly() && sim->text() == "89860012345678901234";
    dialog->findChild<QPushButton*>("BitBtn2")->click();
  });
  at<QToolButton>("ToolButton4")->click();
  ASSERT_TRUE(look.done());
  EXPECT_TRUE(simFixed);
  EXPECT_TRUE(s.boxes->shown.empty()) << "cancelled: nothing sold, nothing said";

  // A public number that an auction gave to another agent.
  db.exec("UPDATE tPhoneNum SET tJMYH_MainID = (SELECT MainID FROM tJMYH WHERE YYZH = '8002') "
          "WHERE PhoneNum = '18661234321'");
  search("18661234321");
  ASSERT_EQ(page->rows().recordCount(), 1);
  OnModal none([](QWidget* dialog) { dialog->close(); });
  at<QToolButton>("ToolButton4")->click();
  EXPECT_FALSE(none.done());
  ASSERT_EQ(s.boxes->shown.size(), 1u);
  EXPECT_EQ(s.boxes->shown[0].kind, ui::BoxKind::Error);
  EXPECT_EQ(s.boxes->shown[0].text, "该号码不属于您，暂不能选号！");
  s.boxes->clear();
  at<QToolButton>("ToolButton5")->click();
  EXPECT_EQ(s.boxes->texts(), QStringList{"该号码不参与竞拍活动！"});
}

// A number in an auction cannot be bought, only bid on. The bid dialog shows the latest price,
// 888.00. An empty offer and an offer equal to that price are refused; 900.5 is accepted and
// stored as 90050 fen.
TEST_F(NumberPage, ABidMustBeAboveTheLatestPriceAndRaisesIt) {
  search("13961238888");
  ASSERT_EQ(page->rows().recordCount(), 1);
  at<QToolButton>("ToolButton4")->click();
  EXPECT_EQ(s.boxes->texts(), QStringList{"该号码处于竞拍中，请先进行竞拍，查询最新状态请点查询按钮"});
  s.boxes->clear();

  QStringList refusals;
  QString shownPrice;
  OnModal bid([&](QWidget* dialog) {
    shownPrice = dialog->findChild<QLineEdit*>("edtPrice")->text();
    auto* offer = dialog->findChild<QLineEdit*>("edtNewPrice");
    auto* ok = dialog->findChild<QPushButton*>("BitBtn1");
    for (const char* text : {"", "888", "900.5"}) {
      offer->setText(QString::fromUtf8(text));
      ok->click();
    }
    refusals = s.boxes->texts();
  });
  at<QToolButton>("ToolButton5")->click();
  ASSERT_TRUE(bid.done());
  EXPECT_EQ(shownPrice, "888.00");
  EXPECT_EQ(refusals, (QStringList{"请输入报价！", "您的报价低于当前最新报价！"}));
  EXPECT_EQ(s.boxes->texts().last(), "提交完成");
  EXPECT_EQ(db.integer("SELECT PriceFen FROM tPhoneNum WHERE PhoneNum = '13961238888'"), 90050);
  // The grid is not refreshed after a bid, so the old price stays until the search on the next
  // line.
  EXPECT_EQ(cell(0, "Price"), "888.00") << "the grid waits for the next search";
  search("13961238888");
  EXPECT_EQ(cell(0, "Price"), "900.50");
}

// Pictures for a person to look at: written only when MARLO_SCREENSHOT_DIR names a folder.
TEST_F(NumberPage, Screenshot) {
  // Skipped unless the variable names a folder; the picture is of the whole payment window after
  // an unfiltered search.
  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "set MARLO_SCREENSHOT_DIR to write the picture";
  s.form->resize(1280, 720);
  search("");
  test::Spin(100);
  EXPECT_TRUE(s.pay->grab().save(folder + QStringLiteral("/marlo-numbers.png")));
}

}  // namespace
}  // namespace marlo
