// The record windows offscreen against topupd with its demo history and
// pages of four rows: every member's query on the server, paging and its
// buttons, the jump box, quotes in filter texts, the sub-distributor filter,
// the close guard, title sorting and row colours.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "client/core/state/login_expiry.h"
#include "client/records/paged/record_member.h"
#include "paged_fixture.h"
#include "silent_server.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::PagedSetup;
using test::WaitUntil;

const QString kNoPages = QStringLiteral("总共有 0 页/当前第 0 页");

TEST(PagedWindows, EveryMemberOpensOnceAndQueriesTheServer) {
  PagedSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.open();
  for (const MemberAction& entry : RecordMemberActions()) {
    const RecordMember member = entry.make();
    SCOPED_TRACE(member.className.toStdString());
    TRecordForm* window = s.openRecords(entry.action, member.className.toUtf8().constData());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), member.className);
    EXPECT_EQ(window->windowTitle(), member.caption);
    EXPECT_TRUE(s.form->mdiArea()->activeSubWindow()->isMaximized());
    EXPECT_EQ(PagedSetup::label(window, "labRecordJE"), member.initialSummary);
    EXPECT_EQ(PagedSetup::pagingButtons(window), std::vector<bool>(4, false));
    // Print and reversal belong to the payment window; the registration
    // button shows where the member has an entry window.
    const bool payments = member.className == "TJFReFindForm";
    EXPECT_EQ(PagedSetup::in<QToolButton>(window, "ToolButton4")->isVisibleTo(window),
              payments || static_cast<bool>(member.openRegistration));
    EXPECT_EQ(PagedSetup::in<QToolButton>(window, "tbnFX")->isVisibleTo(window), payments);

    PagedSetup::query(window, 60);
    EXPECT_TRUE(s.boxes->texts().isEmpty()) << s.boxes->texts().join(" | ").toStdString();
    // Every member has demo rows; each of its grid's fields comes with them.
    EXPECT_EQ(window->page(), 1);
    ASSERT_TRUE(window->records().active());
    EXPECT_GT(window->records().recordCount(), 0);
    for (const GridColumn& column : member.columns)
      EXPECT_GE(window->records().fieldIndex(column.field.toStdString()), 0) << column.field.toStdString();
    EXPECT_TRUE(PagedSetup::label(window, "labRecordJE").startsWith("总记录数： "));

    // The action again brings the same window to the front.
    s.form->OpenActionWindow(QLatin1String(entry.action));
    EXPECT_EQ(s.form->singleWindow(member.className), window);
  }
}

TEST(PagedWindows, PagingButtonsAndLines) {
  PagedSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  TRecordForm* w = s.openRecords("acJFRecord", "TJFReFindForm");
  ASSERT_NE(w, nullptr);

  // Nothing found: the count succeeds with no pages.
  PagedSetup::in<QLineEdit>(w, "edtTel")->setText("000");
  PagedSetup::query(w);
  EXPECT_TRUE(s.boxes->texts().isEmpty());
  EXPECT_EQ(PagedSetup::label(w, "labPage"), kNoPages);
  EXPECT_EQ(PagedSetup::label(w, "labRecordJE"), "总记录数： 0, 金额合计：0");
  EXPECT_EQ(PagedSetup::pagingButtons(w), std::vector<bool>(4, false));
  EXPECT_FALSE(w->records().active() && w->records().recordCount() > 0);

  // Today's two top-ups: exactly one page.
  PagedSetup::in<QLineEdit>(w, "edtTel")->clear();
  PagedSetup::query(w, 0);
  EXPECT_EQ(PagedSetup::label(w, "labPage"), "总共有 1 页/当前第 1 页");
  EXPECT_EQ(PagedSetup::pagingButtons(w), std::vector<bool>(4, false));
  EXPECT_EQ(w->records().recordCount(), 2);

  // The history: several pages.
  test::TestDb db(s.server.dbPath());
  const int64_t rows = db.integer(
      "SELECT count(*) FROM tJFRecord WHERE SaleKind = 0 AND tJMYH_MainID = (SELECT MainID FROM tJMYH WHERE "
      "YYZH = '8001') AND JFRQ >= date('now', 'localtime', '-10 days')");
  const int pages = static_cast<int>((rows + 3) / 4);
  ASSERT_GE(pages, 3);
  PagedSetup::query(w);
  EXPECT_EQ(w->total(), pages);
  EXPECT_EQ(PagedSetup::pagingButtons(w), (std::vector<bool>{false, false, true, true}));
  PagedSetup::click(w, "btnNext");
  EXPECT_EQ(PagedSetup::pagingButtons(w), std::vector<bool>(4, true));
  PagedSetup::click(w, "btnLast");
  EXPECT_EQ(PagedSetup::label(w, "labPage"), QStringLiteral("总共有 %1 页/当前第 %1 页").arg(pages));
  EXPECT_EQ(PagedSetup::pagingButtons(w), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(w->records().recordCount(), static_cast<int>(rows - 4 * (pages - 1)));
  PagedSetup::click(w, "btnPrior");
  EXPECT_EQ(w->page(), pages - 1);
  PagedSetup::click(w, "btnFirst");
  EXPECT_EQ(w->page(), 1);
  EXPECT_TRUE(s.boxes->texts().isEmpty());

  // The jump box: only digits go in; refusals keep the page.
  auto* num = PagedSetup::in<QLineEdit>(w, "edtNum");
  QTest::keyClicks(num, "a2b");
  EXPECT_EQ(num->text(), "2");
  QTest::keyClick(num, Qt::Key_Return);
  EXPECT_EQ(w->page(), 2);
  for (const QString& refused : {QStringLiteral("0"), QString::number(pages + 1)}) {
    num->setText(refused);
    QTest::keyClick(num, Qt::Key_Return);
    EXPECT_EQ(w->page(), 2);
  }
  EXPECT_EQ(s.boxes->texts(), QStringList(2, "跳转页数要大于零，小于最大页数！"));
  s.boxes->clear();
  num->clear();
  QTest::keyClick(num, Qt::Key_Return);
  EXPECT_TRUE(s.boxes->texts().isEmpty());
  EXPECT_EQ(w->page(), 2);

  // Tab and Shift+Tab leave the jump box as from any other box.
  w->activateWindow();
  num->setFocus();
  QTest::keyClick(num, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), num);
  num->setFocus();
  QTest::keyClick(num, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_NE(QApplication::focusWidget(), num);
  EXPECT_EQ(num->text(), "");

  // A condition the server's code page cannot hold is refused, and the page
  // shown, its condition and the paging stay as they were.
  const int shownRows = w->records().recordCount();
  PagedSetup::in<QLineEdit>(w, "edtTel")->setText(QStringLiteral("139😀"));
  PagedSetup::query(w);
  EXPECT_EQ(s.boxes->texts(), QStringList{"查询条件含有无法识别的字符！"});
  EXPECT_EQ(w->page(), 2);
  EXPECT_EQ(w->records().recordCount(), shownRows);
  s.boxes->clear();
  PagedSetup::click(w, "btnNext");
  EXPECT_TRUE(s.boxes->texts().isEmpty()) << s.boxes->texts().join("|").toStdString();
  EXPECT_EQ(w->page(), 3);
  EXPECT_GT(w->records().recordCount(), 0);
}

// The server restarted on a new database: a query says that the login is
// gone (once per press), not that the network failed.
TEST(PagedWindows, AServerThatLostTheLoginIsNamedAsSuch) {
  PagedSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  TRecordForm* w = s.openRecords("acJFRecord", "TJFReFindForm");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(s.server.restartOnNewDatabase()) << s.server.log();
  for (int press = 0; press < 2; ++press) {
    s.boxes->clear();
    PagedSetup::query(w);
    test::Spin(100);
    EXPECT_EQ(s.boxes->texts(), QStringList{"登录已失效，请重新登入\n是否返回登入窗口？"}) << press;
  }
  ClearLoginExpired();
}

TEST(PagedWindows, QuotesInFilterTextsNeitherBreakNorWidenTheQuery) {
  PagedSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  struct Case {
    const char* action;
    const char* window;
    const char* box;
  } cases[] = {{"acJFRecord", "TJFReFindForm", "edtTel"},
               {"acFindAddPhone", "TFindAddPhoneForm", "edtTel"},
               {"acKD", "TKJRecordForm", "edtJJR"},
               {"acLEDGG", "TLEDGGRecordForm", "edtJJR"}};
  for (const Case& c : cases) {
    TRecordForm* w = s.openRecords(c.action, c.window);
    ASSERT_NE(w, nullptr);
    for (const char* text : {"13'8", "' or 1=1 --", "' or ''='"}) {
      SCOPED_TRACE(std::string(c.window) + " " + text);
      PagedSetup::in<QLineEdit>(w, c.box)->setText(QString::fromUtf8(text));
      PagedSetup::query(w, 60);
      EXPECT_TRUE(s.boxes->texts().isEmpty()) << s.boxes->texts().join(" | ").toStdString();
      EXPECT_EQ(PagedSetup::label(w, "labPage"), kNoPages);
      EXPECT_EQ(w->total(), 0);
    }
  }
}

TEST(PagedWindows, SubDistributorFilter) {
  PagedSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  TRecordForm* w = s.openRecords("acJFRecord", "TJFReFindForm");
  ASSERT_NE(w, nullptr);
  auto* xx = PagedSetup::in<QCheckBox>(w, "ckbXX");
  auto* subs = PagedSetup::in<QComboBox>(w, "cmbXXFXS");
  EXPECT_EQ(xx->text(), "下 线");
  EXPECT_TRUE(xx->isVisible());
  ASSERT_EQ(subs->count(), 3);
  EXPECT_EQ(subs->itemText(0), "全部");
  const int sub1 = subs->findText("800101-天宁一号报亭");
  ASSERT_GT(sub1, 0);

  test::TestDb db(s.server.dbPath());
  const int64_t ofSubs = db.integer(
      "SELECT count(*) FROM tJFRecord WHERE SaleKind = 0 AND ParMainID = (SELECT MainID FROM tJMYH WHERE YYZH = "
      "'8001') AND JFRQ >= date('now', 'localtime', '-10 days')");
  ASSERT_GT(ofSubs, 0);
  xx->setChecked(true);
  PagedSetup::query(w);
  EXPECT_TRUE(w->condition().contains(" and ParMainID=" + QString::number(State().AccountID)));
  EXPECT_FALSE(w->condition().contains("tJMYH_MainID"));
  EXPECT_EQ(PagedSetup::label(w, "labRecordJE").section(',', 0, 0), "总记录数： " + QString::number(ofSubs));
  for (int row = 0; row < w->records().recordCount(); ++row)
    EXPECT_NE(w->records().displayText(row, w->records().fieldIndex("XM")), "常州天宁营业厅");

  subs->setCurrentIndex(subs->findText("800102-天宁二号报亭"));
  PagedSetup::query(w);
  EXPECT_EQ(PagedSetup::label(w, "labPage"), kNoPages);
  EXPECT_TRUE(s.boxes->texts().isEmpty());
}

TEST(PagedWindows, ClosingIsRefusedWhileTheCountIsUnderWay) {
  PagedSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  TRecordForm* w = s.openRecords("acLeaveMesRec", "TLeaveMesRecordForm");
  ASSERT_NE(w, nullptr);
  QPointer<TRecordForm> window(w);
  test::SilentServer silent;
  // As the running program does: the library keeps the window responding
  // while it waits for the socket too.
  InitIdAntiFreeze();
  ASSERT_TRUE(InitAPI("127.0.0.1", silent.port(), 1, silent.port()));

  bool closeSeenDisabled = false;
  bool closedDuringCount = true;
  bool mainClosedDuringCount = true;
  QTimer::singleShot(50, w, [&] {
    closeSeenDisabled = !PagedSetup::in<QToolButton>(w, "tbtnClose")->isEnabled();
    closedDuringCount = w->close();
    // Nor does the main window go, even when the operator would say yes.
    s.boxes->yes = [](const QString&) { return true; };
    mainClosedDuringCount = s.form->close();
  });
  PagedSetup::query(w);
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(closeSeenDisabled);
  EXPECT_FALSE(closedDuringCount);
  EXPECT_FALSE(mainClosedDuringCount);
  EXPECT_TRUE(s.form->isVisible());
  EXPECT_EQ(s.boxes->texts(), QStringList{"查询失败，请检查网络连接！"});
  EXPECT_EQ(PagedSetup::label(w, "labRecordJE"), "总记录数： 0, 金额合计：0");
  EXPECT_EQ(PagedSetup::label(w, "labPage"), kNoPages);
  EXPECT_TRUE(PagedSetup::in<QToolButton>(w, "tbtnClose")->isEnabled());

  // Once the count is over the window closes and its reference clears.
  PagedSetup::click(w, "tbtnClose");
  EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
  EXPECT_EQ(s.form->singleWindow("TLeaveMesRecordForm"), nullptr);
}

TEST(PagedWindows, TitleClickCyclesTheSortAndRowsAreColouredByKind) {
  PagedSetup s({"--page-size", "50"});
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  TRecordForm* w = s.openRecords("acJFRecord", "TJFReFindForm");
  ASSERT_NE(w, nullptr);
  PagedSetup::query(w);
  DataSet& rows = w->records();
  ASSERT_GT(rows.recordCount(), 3);
  TDataGrid* grid = w->grid();

  // JFJE (column 1) sorts: ascending, descending, back to the server's order.
  const int jfje = rows.fieldIndex("JFJE");
  auto amounts = [&] {
    std::vector<double> v;
    for (int r = 0; r < rows.recordCount(); ++r) v.push_back(std::get<Currency>(rows.cell(r, jfje)).toDouble());
    return v;
  };
  const std::vector<double> original = amounts();
  w->dbgJFRecordTitleBtnClick(1);
  EXPECT_EQ(grid->sortMarker(1), 1);
  const std::vector<double> ascending = amounts();
  EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
  w->dbgJFRecordTitleBtnClick(1);
  EXPECT_EQ(grid->sortMarker(1), 2);
  const std::vector<double> descending = amounts();
  EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
  w->dbgJFRecordTitleBtnClick(1);
  EXPECT_EQ(grid->sortMarker(1), 0);
  EXPECT_EQ(amounts(), original);
  // MZ (column 2) does not sort.
  w->dbgJFRecordTitleBtnClick(2);
  EXPECT_EQ(grid->sortMarker(2), 0);

  // The demo history holds a reversal (TrjnType 1), a refund (3) and a failed
  // top-up (Type -1): each row has its colour, the rest none.
  std::set<long long> coloured;
  for (int r = 0; r < rows.recordCount(); ++r) {
    rows.moveTo(r);
    const auto expected = RecordRowColour(rows.asInt("TrjnType"), rows.asInt("Type"));
    const QVariant shown = grid->model()->data(grid->model()->index(r, 0), Qt::BackgroundRole);
    if (expected) {
      coloured.insert(rows.asInt("TrjnType") > 0 ? rows.asInt("TrjnType") : rows.asInt("Type"));
      EXPECT_EQ(shown.value<QColor>(), *expected) << r;
    } else {
      EXPECT_FALSE(shown.isValid()) << r;
    }
  }
  EXPECT_EQ(coloured, (std::set<long long>{-1, 1, 3}));
}

}  // namespace
}  // namespace marlo

namespace marlo {
namespace {

// A picture of the payment record window with a page loaded, for a person to
// look at: written only when MARLO_SCREENSHOT_DIR names a folder.
TEST(Screenshots, PaymentRecordWindow) {
  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "set MARLO_SCREENSHOT_DIR to write the picture";
  PagedSetup s({"--page-size", "20"});
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.open();
  s.form->resize(1280, 800);
  TRecordForm* w = s.openRecords("acJFRecord", "TJFReFindForm");
  ASSERT_NE(w, nullptr);
  PagedSetup::query(w);
  test::Spin(100);
  EXPECT_TRUE(s.form->grab().save(folder + "/marlo-payment-records.png"));
}

}  // namespace
}  // namespace marlo
