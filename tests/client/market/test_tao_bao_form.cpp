// The marketplace window offscreen: opened from the main window's action,
// against the fake marketplace and topupd.
#include <sys/stat.h>

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include "client/core/settings/cliset.h"
#include "client/market/market_windows.h"
#include "client/market/tao_bao_form.h"
#include "client/platform/grid/data_grid.h"
#include "fake_market.h"
#include "main_fixture.h"
#include "test_db.h"

namespace marlo::test {
namespace {

using testsupport::FakeMarket;

class MarketWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterMarketWindows(Windows());
    ASSERT_TRUE(s.loggedIn) << s.server.log();
    IniFile ini(CliSetPath(s.dir.path()));
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"TBJGTime", "30"}, {"TBKeyWord", "移动;联通"}, {"TBUserNo", FakeMarket::kUser},
             {"TBPW", FakeMarket::kPassword},  // as older versions kept it
             {"TBLoginHost", market.url()}, {"TBTradeHost", market.url()}, {"TBWuliuHost", market.url() + "/"}})
      ASSERT_TRUE(ini.writeString(kCliSetSection, key, value));
    s.open();
  }

  TTaoBaoForm* openWindow() {
    s.form->OpenActionWindow(QStringLiteral("acTB"));
    auto* w = qobject_cast<TTaoBaoForm*>(s.form->singleWindow(QStringLiteral("TTaoBaoForm")));
    EXPECT_NE(w, nullptr);
    return w;
  }
  template <class W>
  static W* child(QWidget* w, const char* name) {
    W* c = w->findChild<W*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  static QString log(QWidget* w) { return child<QPlainTextEdit>(w, "Memo1")->toPlainText(); }
  // A row of the local table on a day of our choosing.
  void addRow(const char* number, double mz, int type, const char* when, const char* memo = "") {
    TestDb db(s.dir.file("clidata.db"));
    db.exec("INSERT INTO tTradeTrjn(QD, OrderID, PayAccount, MZ, Type, JFRQ, QuitOrSlow, Memo) VALUES(0, 'T" +
            std::string(number) + "', '" + number + "', " + std::to_string(mz) + ", " + std::to_string(type) +
            ", '" + when + "', 0, '" + memo + "')");
  }

  MainSetup s;
  FakeMarket market;
};

TEST_F(MarketWindow, StartsWatchingWithCheckedSettingsAndKeepsThemOnClose) {
  TTaoBaoForm* w = openWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("淘宝自动发货"));
  EXPECT_EQ(child<QLineEdit>(w, "edtTBJGTime")->text(), QStringLiteral("30"));
  EXPECT_EQ(child<QLineEdit>(w, "edtTBPW")->text(), QString::fromLatin1(FakeMarket::kPassword));  // clear text of old
  auto* start = child<QPushButton>(w, "btnStart");
  auto* stop = child<QPushButton>(w, "btnStop");
  EXPECT_FALSE(stop->isEnabled());

  struct Refused {
    const char* interval;
    const char* keywords;
    const char* message;
    const char* focus;
  };
  for (const Refused& r : {Refused{"", "移动", "请输入自动检测时间间隔", "edtTBJGTime"},
                           Refused{"10", " ", "请输入自动发货关键字", "edtTBKeyWord"},
                           Refused{"10秒", "移动", "自动检测时间间隔必须是正整数", "edtTBJGTime"}}) {
    s.boxes->clear();
    child<QLineEdit>(w, "edtTBJGTime")->setText(QString::fromUtf8(r.interval));
    child<QLineEdit>(w, "edtTBKeyWord")->setText(QString::fromUtf8(r.keywords));
    start->click();
    EXPECT_EQ(s.boxes->texts(), QStringList{QString::fromUtf8(r.message)});
    EXPECT_EQ(w->focusWidget() ? w->focusWidget()->objectName() : QString(), QLatin1String(r.focus));
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_FALSE(w->worker()->watching());
  }

  // Without the server's leave to deliver, the button does nothing.
  child<QLineEdit>(w, "edtTBJGTime")->setText(QStringLiteral("30"));
  child<QLineEdit>(w, "edtTBKeyWord")->setText(QStringLiteral("移动;联通"));
  State().CanAutoDeliver = false;
  start->click();
  EXPECT_TRUE(start->isEnabled());
  EXPECT_FALSE(w->worker()->watching());
  State().CanAutoDeliver = true;

  market.setOrders({{"7001", "全国移动20元", "2", "13800000021", false, false}});
  start->click();
  EXPECT_FALSE(start->isEnabled());
  EXPECT_TRUE(stop->isEnabled());
  // The login runs on the worker: the window is back at once and its log fills in.
  ASSERT_TRUE(WaitUntil([&] { return w->records().recordCount() == 2; })) << log(w).toStdString();
  const QRegularExpression stamped(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d 开始登入淘宝$"),
                                   QRegularExpression::MultilineOption);
  EXPECT_TRUE(stamped.match(log(w)).hasMatch()) << log(w).toStdString();
  EXPECT_TRUE(log(w).contains(QStringLiteral("7001 淘宝发货成功")));
  EXPECT_EQ(w->grid().cellText(0, 4), QStringLiteral("已提交"));

  stop->click();
  EXPECT_TRUE(start->isEnabled());
  EXPECT_FALSE(w->worker()->watching());

  child<QLineEdit>(w, "edtTBPW")->setText(QStringLiteral("新密码pw"));
  QPointer<TTaoBao> worker = w->worker();
  w->close();
  ASSERT_TRUE(WaitUntil([&] { return worker.isNull(); }));  // the worker ends with the window
  EXPECT_TRUE(State().windows.TTaoBaoForm.isNull());
  const IniFile ini(CliSetPath(s.dir.path()));
  const std::string stored = ReadSettingText(ini, "TBPW");
  EXPECT_EQ(stored.rfind("enc1:", 0), 0u) << stored;
  EXPECT_EQ(ReadSettingText(ini, "TBKeyWord"), "移动;联通");

  // Reopened, it shows the password as typed and is not watching.
  w = openWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(child<QLineEdit>(w, "edtTBPW")->text(), QStringLiteral("新密码pw"));
  EXPECT_FALSE(w->worker()->watching());
}

TEST_F(MarketWindow, SearchesByDaysAndNumberPrefix) {
  addRow("13500000001", 20, 1, "2026-11-30 23:59:59");
  addRow("13500000002", 30, 2, "2026-12-01 00:00:00", "不能重复充值！");
  addRow("13900000003", 50, 1, "2026-12-02 12:00:00");
  addRow("13500000004", 10, 1, "2026-12-02 23:59:59");
  addRow("13500000005", 10, 1, "2026-12-03 00:00:00");
  TTaoBaoForm* w = openWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->records().recordCount(), 0);  // only today's at first

  struct Case {
    const char* phone;
    QStringList numbers;
  };
  child<QDateEdit>(w, "dtpBeginDate")->setDate(QDate(2026, 12, 1));
  child<QDateEdit>(w, "dtpEndDate")->setDate(QDate(2026, 12, 2));
  for (const Case& c : {Case{" ", {"13500000002", "13900000003", "13500000004"}},
                        Case{"135", {"13500000002", "13500000004"}}, Case{"%", {}}, Case{"136", {}}}) {
    child<QLineEdit>(w, "edtTel")->setText(QString::fromUtf8(c.phone));
    child<QPushButton>(w, "BitBtn2")->click();
    QStringList shown;
    for (int r = 0; r < w->records().recordCount(); ++r) shown << w->grid().cellText(r, 2);
    EXPECT_EQ(shown, c.numbers) << c.phone;
  }
  child<QLineEdit>(w, "edtTel")->setText(QStringLiteral("135"));
  child<QPushButton>(w, "BitBtn2")->click();
  EXPECT_EQ(w->grid().footerText(2), QStringLiteral("本页合计："));
  EXPECT_EQ(w->grid().footerText(3), QStringLiteral("40.00"));
  EXPECT_EQ(w->grid().footerText(5), QStringLiteral("本页记录：2"));
  EXPECT_EQ(w->grid().cellText(0, 0), QStringLiteral("淘宝"));
  EXPECT_EQ(w->grid().cellText(0, 4), QStringLiteral("提交失败"));
  EXPECT_EQ(w->grid().cellText(0, 6), QStringLiteral("快充"));
  // The failed row is orange, the other one is drawn as usual.
  const QAbstractItemModel* model = w->grid().model();
  EXPECT_EQ(model->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFB, 0x83, 0x33));
  EXPECT_FALSE(model->index(1, 3).data(Qt::BackgroundRole).isValid());
}

// Closing the window while an order is being shipped: the window says so,
// waits, and the order is shipped and every unit topped up before it goes.
TEST_F(MarketWindow, ClosingDuringAShipmentFinishesTheOrderFirst) {
  TTaoBaoForm* w = openWindow();
  ASSERT_NE(w, nullptr);
  market.setOrders({{"7101", "全国移动20元", "2", "13800000061", false, false}});
  market.hold("/user/consign.htm", true);
  child<QPushButton>(w, "btnStart")->click();
  ASSERT_TRUE(WaitUntil([&] { return market.posts("/user/consign.htm").size() == 1; })) << log(w).toStdString();
  QString whileWaiting;
  bool stillOpen = false;
  QTimer::singleShot(300, [&] {
    whileWaiting = log(w);
    stillOpen = State().windows.TTaoBaoForm == w && !child<QPushButton>(w, "btnStop")->isEnabled();
    market.hold("/user/consign.htm", false);
  });
  QPointer<TTaoBao> worker = w->worker();
  w->close();
  EXPECT_TRUE(whileWaiting.contains(QStringLiteral("正在完成当前订单……"))) << whileWaiting.toStdString();
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(WaitUntil([&] { return worker.isNull(); }));
  TestDb local(s.dir.file("clidata.db"));
  EXPECT_EQ(local.integer("SELECT count(*) FROM tTradeTrjn WHERE OrderID = '7101' AND Type = 1"), 2);
  EXPECT_EQ(local.integer("SELECT Step FROM tMarketOrder WHERE OrderID = '7101'"), 3);  // done
  TestDb books(s.server.dbPath());
  EXPECT_EQ(books.integer("SELECT count(*) FROM tJFRecord WHERE CusName = '7101'"), 2);
}

// A key file that cannot be read or made: the window says the password will
// not be kept, and it is not, in clear or otherwise.
TEST_F(MarketWindow, WithoutItsKeyFileThePasswordIsNotKept) {
  ASSERT_EQ(mkdir(s.dir.file("CliSet.key").c_str(), 0700), 0);  // no file, even for root
  TTaoBaoForm* w = openWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(log(w).contains(QStringLiteral("无法读写密钥文件CliSet.key，淘宝密码不会保存"))) << log(w).toStdString();
  EXPECT_EQ(child<QLineEdit>(w, "edtTBPW")->text(), QString::fromLatin1(FakeMarket::kPassword));  // still read
  w->close();
  const IniFile ini(CliSetPath(s.dir.path()));
  EXPECT_EQ(ReadSettingText(ini, "TBPW"), "");  // the old clear text is gone too
  EXPECT_EQ(ReadSettingText(ini, "TBUserNo"), FakeMarket::kUser);
}

// A picture for a person to look at: written only when MARLO_SCREENSHOT_DIR names a folder.
TEST_F(MarketWindow, Screenshot) {
  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "set MARLO_SCREENSHOT_DIR to write the picture";
  market.setOrders({{"8001", "全国移动20元", "2", "13800000031", false, false},
                    {"8002", "移动50元", "1", "10000000032", false, false},  // no carrier: fails
                    {"8003", "全国移动话费充值", "1", "13800000033", false, false}});
  s.form->resize(1280, 860);
  TTaoBaoForm* w = openWindow();
  ASSERT_NE(w, nullptr);
  child<QPushButton>(w, "btnStart")->click();
  ASSERT_TRUE(WaitUntil([&] { return w->records().recordCount() == 3; })) << log(w).toStdString();
  w->parentWidget()->showMaximized();
  Spin(200);
  EXPECT_TRUE(s.form->grab().save(folder + "/marlo-taobao.png"));
}

}  // namespace
}  // namespace marlo::test
