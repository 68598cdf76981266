// The sub-distributor list and its dialogs against topupd: add one and log
// in as it, change it with and without a new password, and top it up.
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "client/platform/grid/data_grid.h"
#include "client/records/record_windows.h"
#include "client/records/subdist/jmyh_form.h"
#include "main_fixture.h"
#include "silent_server.h"

namespace marlo {
namespace {

class SubDistributors : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSubDistributorWindows(Windows());
    ASSERT_TRUE(s.loggedIn) << s.server.log();
    s.open();
    s.boxes->yes = [](const QString&) { return true; };
    s.form->OpenActionWindow(QStringLiteral("acXJ"));
    list = qobject_cast<TJMYHForm*>(s.form->singleWindow(QStringLiteral("TJMYHForm")));
    ASSERT_NE(list, nullptr);
  }

  // Presses a tool button of the list and runs fn in the dialog it opens.
  bool inDialog(const char* button, const std::function<void(QDialog&)>& fn) {
    test::OnModal modal([&](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      ASSERT_NE(d, nullptr);
      fn(*d);
      if (d->isVisible()) d->reject();
    });
    list->findChild<QToolButton*>(QLatin1String(button))->click();
    return modal.done();
  }
  static void type(QDialog& d, const char* edit, const QString& text) {
    auto* e = d.findChild<QLineEdit*>(QLatin1String(edit));
    ASSERT_NE(e, nullptr) << edit;
    e->setText(text);
  }
  static QString text(QDialog& d, const char* edit) { return d.findChild<QLineEdit*>(QLatin1String(edit))->text(); }
  static void ok(QDialog& d, const char* button = "BitBtn1") {
    d.findChild<QPushButton*>(QLatin1String(button))->click();
  }

  // Selects the row of an account; its index or -1.
  int select(const char* yyzh) {
    DataSet& rows = list->list();
    for (int i = 0; i < rows.recordCount(); ++i) {
      rows.moveTo(i);
      if (rows.asString("YYZH") == yyzh) {
        list->grid()->selectRow(i);
        return i;
      }
    }
    return -1;
  }
  double cell(int row, const char* field) {
    list->list().moveTo(row);
    return list->list().asDouble(field);
  }
  // Whether the account logs in with the password; the agent's session is
  // restored afterwards.
  bool logsIn(const std::string& user, const std::string& password) {
    uint8_t rc = 0xFF;
    const LoginReply reply = test::LogIn(user, password, &rc);
    const bool ok = rc == 0 && reply.result == 0;
    EXPECT_EQ(test::LogIn("8001", test::kPassword, &rc).result, 0);
    return ok;
  }
  int32_t agentFen() const {
    GetJFInfoReply reply{};
    EXPECT_EQ(GetJFInfo(State().AccountID, &reply), 0);
    return reply.balance;
  }

  test::MainSetup s;
  TJMYHForm* list = nullptr;
};

TEST_F(SubDistributors, ListsTheAgentsOwnWithFooters) {
  EXPECT_EQ(list->windowTitle(), QStringLiteral("下级分销商管理"));
  EXPECT_EQ(list->list().recordCount(), 2);
  EXPECT_EQ(list->grid()->footerText(0), QStringLiteral("记录数：2"));
  const double sum = cell(0, "ZHJE") + cell(1, "ZHJE");
  EXPECT_GT(sum, 0);
  EXPECT_EQ(list->grid()->footerText(3), QStringLiteral("合计：") + QString::number(sum, 'f', 2));
  EXPECT_EQ(list->grid()->cellText(0, 0), QStringLiteral("800101"));
  EXPECT_FALSE(list->grid()->isColumnHidden(7));
  EXPECT_TRUE(list->grid()->isColumnHidden(4));
}

TEST_F(SubDistributors, AddLogInChangeKeepingAndReplacingThePassword) {
  ASSERT_TRUE(inDialog("tbtnAdd", [&](QDialog& d) {
    EXPECT_EQ(text(d, "edtDiscount"), QStringLiteral("0"));
    type(d, "edtAccount", QStringLiteral("800103"));
    type(d, "edtPW", QStringLiteral("654321"));
    type(d, "edtXM", QStringLiteral("天宁三号报亭"));
    type(d, "edtDiscount", QStringLiteral("0.3"));
    ok(d);
    EXPECT_FALSE(d.isVisible());
  }));
  EXPECT_EQ(s.boxes->texts(), (QStringList{QStringLiteral("是否添加此分销商？"),
                                           QStringLiteral("添加成功，请点击刷新按钮查看")}));
  EXPECT_EQ(list->list().recordCount(), 2);  // shown after a refresh
  list->findChild<QToolButton*>(QStringLiteral("tbtnSel"))->click();
  EXPECT_EQ(list->list().recordCount(), 3);
  EXPECT_TRUE(logsIn("800103", "654321"));

  // A change that leaves the password alone sends the stored digest back.
  const int row = select("800103");
  ASSERT_GE(row, 0);
  s.boxes->clear();
  ASSERT_TRUE(inDialog("tbtnUpData", [&](QDialog& d) {
    EXPECT_EQ(text(d, "edtDiscount"), QStringLiteral("0.3"));
    EXPECT_GT(text(d, "edtPW").size(), 15);
    type(d, "edtLXDH", QStringLiteral("13900001111"));
    ok(d);
  }));
  EXPECT_EQ(s.boxes->texts().value(1), QStringLiteral("修改成功"));
  list->list().moveTo(row);
  EXPECT_EQ(list->list().asString("LXDH"), "13900001111");
  EXPECT_TRUE(logsIn("800103", "654321"));
  list->findChild<QToolButton*>(QStringLiteral("tbtnSel"))->click();
  EXPECT_DOUBLE_EQ(cell(select("800103"), "Discount"), 0.3);

  ASSERT_TRUE(inDialog("tbtnUpData", [&](QDialog& d) {
    type(d, "edtPW", QStringLiteral("111111"));
    ok(d);
  }));
  EXPECT_FALSE(logsIn("800103", "654321"));
  EXPECT_TRUE(logsIn("800103", "111111"));
}

TEST_F(SubDistributors, RefusalsKeepTheDialogOpen) {
  ASSERT_TRUE(inDialog("tbtnAdd", [&](QDialog& d) {
    type(d, "edtAccount", QStringLiteral("800101"));  // taken
    type(d, "edtPW", QStringLiteral("1"));
    type(d, "edtXM", QStringLiteral("x"));
    type(d, "edtDiscount", QStringLiteral("100.5"));
    ok(d);
    EXPECT_EQ(s.boxes->texts(), QStringList{QStringLiteral("返点输入错误，需大于0小于100")});
    EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(), QStringLiteral("edtDiscount"));
    type(d, "edtDiscount", QStringLiteral("0.1"));
    ok(d);
    EXPECT_TRUE(d.isVisible());
  }));
  ASSERT_EQ(s.boxes->shown.size(), 3U);
  EXPECT_EQ(s.boxes->shown[2].kind, ui::BoxKind::Error);
  EXPECT_EQ(s.boxes->shown[2].text, QStringLiteral("添加失败：该帐号已存在"));
}

TEST_F(SubDistributors, TopUpMovesTheSameAmountOnBothSides) {
  const int row = select("800102");
  ASSERT_GE(row, 0);
  const double before = cell(row, "ZHJE");
  const int32_t agentBefore = agentFen();
  ASSERT_TRUE(inDialog("ToolButton5", [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("加盟商帐号充值"));
    EXPECT_DOUBLE_EQ(d.findChild<QDoubleSpinBox*>(QStringLiteral("edtRestMoney"))->value(), before);
    d.findChild<QDoubleSpinBox*>(QStringLiteral("edtAddMoney"))->setValue(0.5);
    ok(d, "BitBtn2");
    EXPECT_EQ(s.boxes->texts(), QStringList{QStringLiteral("请输入金额！")});
    d.findChild<QDoubleSpinBox*>(QStringLiteral("edtAddMoney"))->setValue(100);
    ok(d, "BitBtn2");
  }));
  EXPECT_EQ(s.boxes->texts().value(1), QStringLiteral("充值成功"));
  EXPECT_DOUBLE_EQ(cell(row, "ZHJE"), before + 100);
  EXPECT_EQ(agentFen(), agentBefore - 10000);
  list->findChild<QToolButton*>(QStringLiteral("tbtnSel"))->click();
  EXPECT_DOUBLE_EQ(cell(select("800102"), "ZHJE"), before + 100);

  // More than the agent holds is refused by the server; nothing moves.
  ASSERT_TRUE(inDialog("ToolButton5", [&](QDialog& d) {
    d.findChild<QDoubleSpinBox*>(QStringLiteral("edtAddMoney"))->setValue(9999999);
    ok(d, "BitBtn2");
  }));
  EXPECT_TRUE(s.boxes->texts().last().startsWith(QStringLiteral("充值失败："))) << s.boxes->texts().last().toStdString();
  EXPECT_EQ(agentFen(), agentBefore - 10000);
}

// An account typed with spaces around it is kept trimmed by the server and
// still logs in. A typed password longer than the box allows is refused
// (stored, it could not be told from a digest), and a change leaves the
// store type as the row had it.
TEST_F(SubDistributors, SpacedAccountLongPasswordsAndTheStoreType) {
  ASSERT_TRUE(inDialog("tbtnAdd", [&](QDialog& d) {
    EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("cmbDPLX"))->currentIndex(), -1);
    type(d, "edtAccount", QStringLiteral(" 800104 "));
    type(d, "edtPW", QStringLiteral("654321"));
    type(d, "edtXM", QStringLiteral("天宁四号报亭"));
    type(d, "edtDiscount", QStringLiteral("0.1"));
    ok(d);
    EXPECT_FALSE(d.isVisible());
  }));
  EXPECT_TRUE(logsIn("800104", "654321"));

  ASSERT_GE(select("800102"), 0);
  s.boxes->clear();
  ASSERT_TRUE(inDialog("tbtnUpData", [&](QDialog& d) {
    EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("cmbDPLX"))->currentIndex(), -1);
    for (const QString& password : {QString(16, QLatin1Char('a')), QString(13, QLatin1Char('1'))}) {
      type(d, "edtPW", password);
      ok(d);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(), QStringLiteral("edtPW"));
    }
    type(d, "edtPW", QStringLiteral("123456789012"));
    type(d, "edtLXDH", QStringLiteral("13900002222"));
    ok(d);
    EXPECT_FALSE(d.isVisible());
  }));
  EXPECT_EQ(s.boxes->texts(),
            (QStringList{QStringLiteral("分销商密码不能超过12位！"), QStringLiteral("分销商密码不能超过12位！"),
                         QStringLiteral("是否修改此分销商？"), QStringLiteral("修改成功")}));
  EXPECT_TRUE(logsIn("800102", "123456789012"));
  list->findChild<QToolButton*>(QStringLiteral("tbtnSel"))->click();
  const int row = select("800102");
  ASSERT_GE(row, 0);
  list->list().moveTo(row);
  EXPECT_EQ(list->list().asString("LXDH"), "13900002222");
  EXPECT_EQ(list->list().asString("DPLX"), "");
}

// The amount box holds more than the request's 32-bit fen field: such an
// amount would wrap (42949673 yuan to 4 fen, 30000000 to a take-back). It is
// refused in the dialog and nothing moves.
TEST_F(SubDistributors, AnAmountBeyondTheRequestMovesNothing) {
  const int row = select("800102");
  ASSERT_GE(row, 0);
  const double before = cell(row, "ZHJE");
  const int32_t agentBefore = agentFen();
  ASSERT_TRUE(inDialog("ToolButton5", [&](QDialog& d) {
    auto* amount = d.findChild<QDoubleSpinBox*>(QStringLiteral("edtAddMoney"));
    for (const double yuan : {42949673.0, 30000000.0, -30000000.0}) {
      amount->setValue(yuan);
      ok(d, "BitBtn2");
      EXPECT_TRUE(d.isVisible()) << yuan;
    }
  }));
  EXPECT_EQ(s.boxes->texts(), QStringList(3, QStringLiteral("充值金额超出范围！")));
  EXPECT_EQ(agentFen(), agentBefore);
  EXPECT_DOUBLE_EQ(cell(row, "ZHJE"), before);
}

// The library lets window messages run while a top-up waits for its reply:
// the list refuses to close under it (the reply goes into its row), its
// buttons are off, and it is still there afterwards.
TEST_F(SubDistributors, CannotBeClosedWhileATopUpWaits) {
  ASSERT_GE(select("800102"), 0);
  test::SilentServer silent;
  ASSERT_TRUE(InitAPI("127.0.0.1", silent.port(), 1, silent.port()));
  InitIdAntiFreeze();  // as the program runs once its workers start: windows respond during the wait
  const QPointer<TJMYHForm> window = list;
  bool buttonsOff = false;
  bool stayedOpen = false;
  ASSERT_TRUE(inDialog("ToolButton5", [&](QDialog& d) {
    d.findChild<QDoubleSpinBox*>(QStringLiteral("edtAddMoney"))->setValue(100);
    QTimer::singleShot(100, list, [&] {
      buttonsOff = !list->findChild<QToolButton*>(QStringLiteral("tbtnClose"))->isEnabled() &&
                   !list->findChild<QToolButton*>(QStringLiteral("ToolButton5"))->isEnabled();
      list->close();
      if (auto* frame = qobject_cast<QMdiSubWindow*>(list->parentWidget())) frame->close();
      test::Spin(20);
      stayedOpen = s.form->singleWindow(QStringLiteral("TJMYHForm")) == list;
    });
    ok(d, "BitBtn2");
  }));
  test::Spin(20);
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(buttonsOff);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(s.boxes->texts().value(0), QStringLiteral("充值失败：7"));
  EXPECT_TRUE(list->findChild<QToolButton*>(QStringLiteral("tbtnClose"))->isEnabled());
}

// A picture for a person to look at: written only when MARLO_SCREENSHOT_DIR names a folder.
TEST_F(SubDistributors, Screenshot) {
  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "set MARLO_SCREENSHOT_DIR to write the pictures";
  s.form->resize(1024, 640);
  test::Spin(100);
  EXPECT_TRUE(s.form->grab().save(folder + QStringLiteral("/marlo-TJMYHForm.png")));
}

}  // namespace
}  // namespace marlo
