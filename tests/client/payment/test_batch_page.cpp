// The batch page of the payment window against the real topupd, with
// workbooks written by our own .xls writer: a run where one row is refused,
// a stop in the middle, the checks before the questions, a reload, and the
// money of a long run.
#include <QLabel>
#include <QPushButton>
#include <QProgressBar>

#include <gtest/gtest.h>

#include "client/payment/batch/batch_page.h"
#include "client/platform/xls/xls_writer.h"
#include "payment_fixture.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::PaymentSetup;

const char* kBalance = "SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'";

struct Row {
  xls::Cell number;
  double yuan;
};

// A logged-in payment window with its catalogs, on the batch page, with no
// rest between rows and the pay password typed.
struct BatchSetup : PaymentSetup {
  BatchSetup() {
    openPayment(false);
    loadCatalogs();
    page = pay->batchPage();
    page->setPauseMs(0);
    page->findChild<QLineEdit*>(QStringLiteral("edtPayPW"))->setText(QString::fromUtf8(test::kPayPassword));
    in<QTabWidget>("RzPageControl1")->setCurrentWidget(page);
  }

  // Writes the rows as a workbook and loads it through the page.
  bool load(const std::vector<Row>& rows, const char* name = "batch.xls") {
    xls::Sheet sheet;
    sheet.titles = {"手机号码", "缴费金额", "备注"};
    for (const Row& r : rows) sheet.rows.push_back({r.number, r.yuan, {}});
    std::string error;
    EXPECT_TRUE(xls::WriteWorkbook(dir.file(name), sheet, &error)) << error;
    return page->LoadWorkbook(QString::fromStdString(dir.file(name)));
  }

  // Presses btnUP with both questions answered Yes; returns once the run is over.
  void upload() {
    boxes->yes = [](const QString&) { return true; };
    boxes->clear();
    QTest::mouseClick(widget<QPushButton>("btnUP"), Qt::LeftButton);
    EXPECT_FALSE(page->uploading());
  }

  QStringList rows() const {
    QStringList out;
    for (int r = 0; r < page->dbgPhone->model()->rowCount(); ++r)
      out << page->dbgPhone->cellText(r, 0) + "|" + page->dbgPhone->cellText(r, 1) + "|" +
                 page->dbgPhone->cellText(r, 2);
    return out;
  }

  void expectControlsRestored() const {
    EXPECT_TRUE(widget<QPushButton>("btnExcel")->isEnabled());
    EXPECT_TRUE(widget<QPushButton>("btnUP")->isEnabled());
    EXPECT_FALSE(widget<QPushButton>("btnStop")->isEnabled());
    EXPECT_TRUE(page->dbgPhone->isEnabled());
  }

  template <class W>
  W* widget(const char* name) const {
    W* w = page->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  TBatchPage* page = nullptr;
};

std::string Text(const char* s) { return s; }

TEST(BatchPage, ARefusedRowStaysWithItsRemarkAndTheOthersAreBooked) {
  BatchSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  test::TestDb db(s.server.dbPath());
  const int64_t balance = db.integer(kBalance);
  const int32_t seq = State().SaleSeq;
  // The middle row's 50.5 yuan goes out as 5050 fen, which topupd refuses
  // (whole yuan only): had it been rounded to yuan, it would have been booked.
  ASSERT_TRUE(s.load({{13912340001.0, 20}, {Text("13912340002"), 50.5}, {Text(" 13912340003 "), 30}}));
  EXPECT_EQ(s.page->dbgPhone->footerText(0), "记录数：3");
  EXPECT_EQ(s.page->dbgPhone->footerText(1), "100.50");
  s.upload();

  EXPECT_EQ(s.boxes->texts(), (QStringList{"是否上传此批缴费号码？", "请再次确定上传缴费号码？"}));
  EXPECT_EQ(s.rows(), QStringList{"13912340002|50.50|缴费金额不符！"});
  EXPECT_EQ(s.page->dbgPhone->footerText(0), "记录数：1");
  EXPECT_EQ(s.page->dbgPhone->footerText(1), "50.50");
  EXPECT_EQ(s.widget<QProgressBar>("Gauge1")->maximum(), 3);
  EXPECT_EQ(s.widget<QProgressBar>("Gauge1")->value(), 3);
  s.expectControlsRestored();
  // One sequence number per row sent, the refused one included; the first
  // city of the list; no repeat attempt; the number cell as its digits.
  EXPECT_EQ(State().SaleSeq, seq + 3);
  EXPECT_EQ(db.text("SELECT group_concat(AddTelNum || ':' || MZFen || ':' || tCity_MainID || ':' || Attempt || ':' || "
                    "SaleSeq, ',') FROM (SELECT * FROM tJFRecord WHERE SaleSeq > " +
                    std::to_string(seq) + " ORDER BY MainID)"),
            "13912340001:-2000:1:0:" + std::to_string(seq + 1) + ",13912340003:-3000:1:0:" + std::to_string(seq + 3));
  // The pane shows the balance the server booked.
  const int64_t after = db.integer(kBalance);
  EXPECT_LT(after, balance);
  EXPECT_EQ(s.in<QLabel>("stpRestmoney")->text(), "账户余额：￥" + QString::number(after / 100.0, 'f', 2));

  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    s.form->resize(1280, 800);
    test::Spin(200);
    EXPECT_TRUE(s.form->grab().save(folder + "/payment_batch.png"));
  }

  // The rows left export as a workbook the page loads again, remarks and all.
  const QString exported = QString::fromStdString(s.dir.file("left.xls"));
  ExportGrid(*s.page->dbgPhone, [&](const QString& name) {
    EXPECT_EQ(name, "批量上传缴费号码");
    return std::optional<QString>(exported);
  }, QStringLiteral("批量上传缴费号码"));
  ASSERT_TRUE(s.page->LoadWorkbook(exported));
  EXPECT_EQ(s.rows(), QStringList{"13912340002|50.50|缴费金额不符！"});

  // Another workbook replaces the rows; the remark of the run is gone.
  ASSERT_TRUE(s.load({{Text("13912340004"), 10}, {Text("13912340005"), 10}}, "next.xls"));
  EXPECT_EQ(s.rows(), (QStringList{"13912340004|10.00|", "13912340005|10.00|"}));
  // One that cannot be read is refused with its message and the rows stay.
  s.boxes->clear();
  s.dir.write("garbage.xls", "garbage");
  EXPECT_FALSE(s.page->LoadWorkbook(QString::fromStdString(s.dir.file("garbage.xls"))));
  EXPECT_EQ(s.boxes->texts(), QStringList{"文件不是Excel 97-2003格式的工作簿！"});
  EXPECT_EQ(s.rows().size(), 2);
}

TEST(BatchPage, AnOddAmountIsRefusedAtLoadNamingItsRowAndEveryRowLoadedIsBookedAsShown) {
  BatchSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  test::TestDb db(s.server.dbPath());
  const int64_t balance = db.integer(kBalance);
  const int64_t lastRecord = db.integer("SELECT max(MainID) FROM tJFRecord");
  ASSERT_TRUE(s.load({{Text("13912340031"), 20}}));
  // Cells that a rounding reader would have sent as another figure than the
  // one shown (1.005 as 100 fen, 0.005 as 0, 10.125 as 1012) or wrapped.
  const std::vector<std::pair<xls::Cell, const char*>> odd = {
      {1.005, "第3行的缴费金额不正确！"},       {0.005, "第3行的缴费金额不正确！"},
      {10.125, "第3行的缴费金额不正确！"},      {42949673.0, "第3行的缴费金额不正确！"},
      {Text("1,250"), "第3行的缴费金额不正确！"}, {Text("-0"), "第3行的缴费金额不正确！"},
  };
  for (const auto& [cell, message] : odd) {
    xls::Sheet sheet;
    sheet.titles = {"手机号码", "缴费金额"};
    sheet.rows = {{Text("13912340032"), 10.0}, {Text("13912340033"), cell}, {Text("13912340034"), 30.0}};
    std::string error;
    ASSERT_TRUE(xls::WriteWorkbook(s.dir.file("odd.xls"), sheet, &error)) << error;
    s.boxes->clear();
    EXPECT_FALSE(s.page->LoadWorkbook(QString::fromStdString(s.dir.file("odd.xls")))) << message;
    EXPECT_EQ(s.boxes->texts(), QStringList{QString::fromUtf8(message)});
    EXPECT_EQ(s.rows(), QStringList{"13912340031|20.00|"}) << "the rows loaded before stay";
  }
  EXPECT_EQ(db.integer(kBalance), balance) << "nothing was sent";

  // What loads is booked as the grid shows it.
  xls::Sheet sheet;
  sheet.titles = {"手机号码", "缴费金额"};
  sheet.rows = {{Text("13912340035"), Text(" 50 ")}, {Text("13912340036"), 20.0}};
  std::string error;
  ASSERT_TRUE(xls::WriteWorkbook(s.dir.file("even.xls"), sheet, &error)) << error;
  ASSERT_TRUE(s.page->LoadWorkbook(QString::fromStdString(s.dir.file("even.xls"))));
  EXPECT_EQ(s.rows(), (QStringList{"13912340035|50.00|", "13912340036|20.00|"}));
  s.upload();
  EXPECT_TRUE(s.rows().isEmpty());
  EXPECT_EQ(db.text("SELECT group_concat(AddTelNum || ':' || MZFen, ',') FROM (SELECT * FROM tJFRecord WHERE MainID > " +
                    std::to_string(lastRecord) + " AND RefMainID = 0 ORDER BY MainID)"),
            "13912340035:-5000,13912340036:-2000");
}

TEST(BatchPage, StopTakesEffectAfterTheRowInProgress) {
  BatchSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  test::TestDb db(s.server.dbPath());
  const int64_t records = db.integer("SELECT count(*) FROM tJFRecord");
  ASSERT_TRUE(s.load({{Text("13912340011"), 10}, {Text("13912340012"), 10}, {Text("13912340013"), 10}}));
  // The operator presses btnStop while the second row is on its way.
  QObject::connect(s.page, &TBatchPage::rowStarting, s.page, [&](int done) {
    if (done == 1) QTest::mouseClick(s.widget<QPushButton>("btnStop"), Qt::LeftButton);
  });
  s.upload();
  EXPECT_EQ(s.boxes->texts(), (QStringList{"是否上传此批缴费号码？", "请再次确定上传缴费号码？", "是否要停止？"}));
  for (const QString& question : s.boxes->texts()) EXPECT_EQ(s.boxes->yesWasDefault(question), false) << question.toStdString();
  EXPECT_EQ(s.rows(), QStringList{"13912340013|10.00|"});
  EXPECT_EQ(s.widget<QProgressBar>("Gauge1")->value(), 2);
  EXPECT_EQ(db.integer("SELECT count(*) FROM tJFRecord"), records + 2);
  s.expectControlsRestored();
}

TEST(BatchPage, NothingIsSentWithoutACityOrWithoutBothYesesOrWithoutRows) {
  PaymentSetup bare;
  ASSERT_TRUE(bare.loggedIn) << bare.server.log();
  bare.openPayment(false);  // no catalogs: no city to choose
  TBatchPage* page = bare.pay->batchPage();
  xls::Sheet sheet;
  sheet.titles = {"手机号码", "缴费金额"};
  sheet.rows = {{Text("13912340021"), 10.0}};
  std::string error;
  ASSERT_TRUE(xls::WriteWorkbook(bare.dir.file("one.xls"), sheet, &error)) << error;
  ASSERT_TRUE(page->LoadWorkbook(QString::fromStdString(bare.dir.file("one.xls"))));
  test::TestDb db(bare.server.dbPath());
  const int64_t records = db.integer("SELECT count(*) FROM tJFRecord");
  const int32_t seq = State().SaleSeq;
  bare.boxes->yes = [](const QString&) { return true; };
  bare.boxes->clear();
  page->btnUPClick();
  EXPECT_EQ(bare.boxes->texts(), QStringList{"请先在“话费代缴业务”页选择号码所在地！"});

  bare.loadCatalogs();
  for (int yeses = 0; yeses < 2; ++yeses) {
    int asked = 0;
    bare.boxes->yes = [&](const QString&) { return asked++ < yeses; };
    bare.boxes->clear();
    page->btnUPClick();
    EXPECT_EQ(bare.boxes->texts().size(), yeses + 1);
  }
  EXPECT_EQ(db.integer("SELECT count(*) FROM tJFRecord"), records);
  EXPECT_EQ(State().SaleSeq, seq);
  EXPECT_EQ(page->adqExcel.recordCount(), 1);
  // The template is looked for beside the program (none in this one).
  bare.boxes->clear();
  page->Label29Click();
  EXPECT_EQ(bare.boxes->texts(), QStringList{"模板不存在"});
  // Without a workbook the button does nothing.
  page->adqExcel.clear();
  bare.boxes->clear();
  page->btnUPClick();
  EXPECT_TRUE(bare.boxes->texts().isEmpty());
}

// Where the top-up page has no tab, no message sends the clerk there; the
// rows go out with the first city of the catalog.
TEST(BatchPage, WithoutTheTopUpPageTheCityComesFromTheCatalog) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  State().UserType = 0;
  s.openPayment(false);  // no catalogs yet: no city
  TBatchPage* page = s.pay->batchPage();
  xls::Sheet sheet;
  sheet.titles = {"手机号码", "缴费金额"};
  sheet.rows = {{Text("13912340031"), 10.0}};
  std::string error;
  ASSERT_TRUE(xls::WriteWorkbook(s.dir.file("one.xls"), sheet, &error)) << error;
  ASSERT_TRUE(page->LoadWorkbook(QString::fromStdString(s.dir.file("one.xls"))));
  s.boxes->yes = [](const QString&) { return true; };
  page->btnUPClick();
  EXPECT_EQ(s.boxes->texts(), QStringList{"没有可选的号码所在地，无法上传缴费！"});

  s.loadCatalogs();
  test::TestDb db(s.server.dbPath());
  page->setPauseMs(0);
  page->findChild<QLineEdit*>(QStringLiteral("edtPayPW"))->setText(QString::fromUtf8(test::kPayPassword));
  s.boxes->clear();
  page->btnUPClick();
  EXPECT_EQ(s.boxes->texts(), (QStringList{"是否上传此批缴费号码？", "请再次确定上传缴费号码？"}));
  EXPECT_EQ(page->adqExcel.recordCount(), 0);
  EXPECT_EQ(db.integer("SELECT count(*) FROM tJFRecord WHERE AddTelNum = '13912340031'"), 1);
}

TEST(BatchPage, TheBalanceMovesByExactlyWhatTheRemovedRowsCost) {
  BatchSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  test::TestDb db(s.server.dbPath());
  const int64_t balance = db.integer(kBalance);
  const int64_t lastRecord = db.integer("SELECT max(MainID) FROM tJFRecord");
  std::vector<Row> rows;
  for (int i = 0; i < 200; ++i)
    rows.push_back({Text(("1391235" + std::to_string(1000 + i)).c_str()), i % 37 == 5 ? 10.5 : 1.0 + i % 9});
  // A number twice: the second is a repeat the server refuses.
  rows[150].number = rows[20].number;
  ASSERT_TRUE(s.load(rows));
  s.upload();

  const QStringList left = s.rows();
  ASSERT_EQ(left.size(), 7) << left.join("\n").toStdString();
  int64_t removedFen = 0, leftFen = 0;
  for (const Row& r : rows) removedFen += static_cast<int64_t>(r.yuan * 100);
  for (const QString& row : left) leftFen += std::llround(row.section('|', 1, 1).toDouble() * 100);
  removedFen -= leftFen;
  EXPECT_TRUE(left.filter("不能重复充值！").size() == 1) << left.join("\n").toStdString();
  // The sales, not the refunds of the carrier's failures (numbers ending in 4)
  // that may come in while the batch still runs.
  const std::string records = " FROM tJFRecord WHERE MainID > " + std::to_string(lastRecord);
  const std::string booked = records + " AND RefMainID = 0";
  EXPECT_EQ(db.integer("SELECT count(*)" + booked), 193);
  EXPECT_EQ(-db.integer("SELECT sum(MZFen)" + booked), removedFen);
  // The account pays what the records say, no more and no less.
  EXPECT_EQ(balance - db.integer(kBalance), -db.integer("SELECT sum(JFJEFen)" + records));
}

}  // namespace
}  // namespace marlo
