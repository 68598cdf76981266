// The account window against topupd: loaded on open, refreshed by its action,
// the commission moved into the balance, title sort and export.
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>

#include "account_fixture.h"
#include "client/records/account/account_form.h"
#include "silent_server.h"

namespace marlo {
namespace {

using test::AccountWindows;

// Adds to the shared account fixture the steps these tests repeat: opening the account window
// through its action, finding its tool buttons by object name, and reading the agent's row.
class AccountForm : public AccountWindows {
 protected:
  // Goes through the same action the menu uses, then looks the window up by class name. The cast
  // yields null when no such window is registered, which the tests assert against.
  TAccountForm* open() {
    s.form->OpenActionWindow(QStringLiteral("acAccount"));
    return qobject_cast<TAccountForm*>(s.form->singleWindow(QStringLiteral("TAccountForm")));
  }
  // A non-fatal check, so a missing button is reported by name and the lookup can still sit inside
  // an expression.
  QToolButton* tool(TAccountForm* w, const char* name) const {
    auto* b = w->findChild<QToolButton*>(QLatin1String(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  // Row 0 is read because the agent is listed before its sub-distributors. When there is no data
  // set the result is 0.0 and the expectation above has already failed.
  static double agentValue(TAccountForm* w, const char* field) {
    DataSet* data = w->grid().dataSet();
    EXPECT_TRUE(data != nullptr && data->active() && data->moveTo(0));
    return data == nullptr ? 0.0 : data->asDouble(field);
  }
};

TEST_F(AccountForm, LoadsTheAccountsRefreshesOnItsActionAndMovesTheCommission) {
  TAccountForm* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->grid().dataSet(), nullptr);
  // The agent and its two sub-distributors, the agent first.
  EXPECT_EQ(w->grid().dataSet()->recordCount(), 3);
  EXPECT_EQ(w->grid().cellText(0, 0), QStringLiteral("常州天宁营业厅"));
  EXPECT_TRUE(tool(w, "tbtnSel")->isEnabled());
  EXPECT_TRUE(tool(w, "tbtnClose")->isEnabled());
  // Both values are taken before any withdrawal so the refreshed row can be compared with their
  // sum.
  const double balance = agentValue(w, "ZHJE");
  const double commission = agentValue(w, "DiscountMoney");
  ASSERT_GT(commission, 0) << "the demo agent earns commission on its sub-distributors' sales";

  // Declined: nothing is sent.
  s.boxes->yes = [](const QString&) { return false; };
  // The yes-callback answers no, so the question box is the only one shown and no request goes
  // out.
  tool(w, "ToolButton4")->click();
  EXPECT_EQ(s.boxes->texts(), QStringList{QStringLiteral("是否要提取佣金？")});

  // Clearing the recorded boxes makes the next list hold only this attempt's boxes.
  s.boxes->clear();
  s.boxes->yes = [](const QString&) { return true; };
  tool(w, "ToolButton4")->click();
  EXPECT_EQ(s.boxes->texts(), (QStringList{QStringLiteral("是否要提取佣金？"),
                                           QStringLiteral("提取佣金成功，请点刷新按钮查看最新余额！")}));
  // The withdrawal succeeds on the server, but the grid keeps the old commission because the
  // window does not reload by itself.
  EXPECT_DOUBLE_EQ(agentValue(w, "DiscountMoney"), commission) << "not reloaded until 刷新";

  // The action finds the window open: the same window, refreshed.
  EXPECT_EQ(open(), w);
  // Reopening through the action reloads the existing window, so the commission has moved into the
  // balance. For example, 100.00 and 0.45 become 100.45 and 0.00. The tolerance covers double
  // rounding.
  EXPECT_NEAR(agentValue(w, "ZHJE"), balance + commission, 0.001);
  EXPECT_NEAR(agentValue(w, "DiscountMoney"), 0, 0.001);

  s.boxes->clear();
  // The yes-callback from before still answers yes. With nothing left to withdraw, the second box
  // is an error carrying the server's text.
  tool(w, "ToolButton4")->click();
  ASSERT_EQ(s.boxes->shown.size(), 2U);
  EXPECT_EQ(s.boxes->shown[1].kind, ui::BoxKind::Error);
  EXPECT_EQ(s.boxes->shown[1].text, QStringLiteral("提取佣金失败: 暂无可提取的佣金"));

  tool(w, "tbtnClose")->click();
  // Closing does not take effect at once, so the test polls until the window is no longer
  // registered.
  test::WaitUntil([&] { return s.form->singleWindow(QStringLiteral("TAccountForm")) == nullptr; });
  EXPECT_EQ(s.form->singleWindow(QStringLiteral("TAccountForm")), nullptr);
}

TEST_F(AccountForm, SortsOnTheSortableTitlesAndExportsUnderItsName) {
  TAccountForm* w = open();
  ASSERT_NE(w, nullptr);
  // Column 1 is sortable and takes the marker; column 3 is not and keeps 0.
  emit w->grid().titleClicked(1);
  EXPECT_EQ(w->grid().sortMarker(1), 1);
  emit w->grid().titleClicked(3);
  EXPECT_EQ(w->grid().sortMarker(3), 0) << "查询次数 does not sort";

  QString offered;
  const QString chosen = QString::fromStdString(s.dir.file("账户"));
  // The chooser replaces the file dialog. It records the name offered and returns a path without
  // an extension, to which the export adds ".xls".
  w->setExportChooser([&](const QString& name) -> std::optional<QString> {
    offered = name;
    return chosen;
  });
  tool(w, "ToolButton3")->click();
  EXPECT_EQ(offered, QStringLiteral("账户信息"));
  EXPECT_TRUE(QFileInfo::exists(chosen + QStringLiteral(".xls")));
  EXPECT_EQ(s.boxes->texts().value(0), QStringLiteral("导出完毕！"));
}

TEST_F(AccountForm, AFailedLoadLeavesTheGridEmptyAndSaysNothing) {
  // The library is closed before the window opens, so the load fails. The grid ends up null,
  // inactive or empty, with no box shown, and the refresh button stays enabled for another try.
  CloseAPI(true);
  TAccountForm* w = open();
  ASSERT_NE(w, nullptr);
  const DataSet* data = w->grid().dataSet();
  EXPECT_TRUE(data == nullptr || !data->active() || data->recordCount() == 0);
  EXPECT_TRUE(s.boxes->shown.empty());
  EXPECT_TRUE(tool(w, "tbtnSel")->isEnabled());
}

// The library lets window messages run while the rows load: the window
// keeps its refresh and close buttons off and cannot be closed meanwhile.
TEST_F(AccountForm, CannotBeClosedWhileItLoads) {
  test::SilentServer silent;
  ASSERT_TRUE(InitAPI("127.0.0.1", silent.port(), 1, silent.port()));
  InitIdAntiFreeze();  // as the program runs once its workers start: windows respond during the wait
  bool buttonsOff = false;
  bool stayedOpen = false;
  // Fires 100 ms into the load, while open() is still waiting on the silent server. It checks that
  // both buttons are off, closes both the form and its MDI frame, and lets 20 ms of events run
  // before checking that the window is still registered.
  QTimer::singleShot(100, s.form.get(), [&] {
    auto* w = qobject_cast<TAccountForm*>(s.form->singleWindow(QStringLiteral("TAccountForm")));
    if (w == nullptr) return;
    buttonsOff = !tool(w, "tbtnSel")->isEnabled() && !tool(w, "tbtnClose")->isEnabled();
    w->close();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget())) frame->close();
    test::Spin(20);
    stayedOpen = s.form->singleWindow(QStringLiteral("TAccountForm")) == w;
  });
  // open() returns only after the load has ended without an answer. By then the close button is
  // enabled again and no box has been shown.
  TAccountForm* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(buttonsOff);
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(tool(w, "tbtnClose")->isEnabled());
  EXPECT_TRUE(s.boxes->shown.empty());
}

// Pictures for a person to look at: written only when MARLO_SCREENSHOT_DIR names a folder.
TEST_F(AccountForm, Screenshots) {
  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "set MARLO_SCREENSHOT_DIR to write the pictures";
  s.form->resize(1024, 640);
  ASSERT_NE(open(), nullptr);
  // Lets the window lay out and paint before it is grabbed.
  test::Spin(100);
  EXPECT_TRUE(s.form->grab().save(folder + QStringLiteral("/marlo-account.png")));
  for (const char* action : {"acKM", "acPayPW"}) {
    // Each modal is pictured and then rejected, so inModal sees the dialog close.
    EXPECT_TRUE(inModal(action, [&](QDialog& d) {
      EXPECT_TRUE(d.grab().save(folder + QStringLiteral("/marlo-") + QLatin1String(action) + QStringLiteral(".png")));
      d.reject();
    }));
  }
}

}  // namespace
}  // namespace marlo
