// The main window: its actions, menus and side bar, the registry of the
// windows they open, the status panes, what the workers hand over, closing.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include "client/platform/bulletin_strip.h"
#include "client/shell/main/main_actions.h"
#include "client/shell/main/window_registry.h"
#include "client/shell/notices/mes_form.h"
#include "main_fixture.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::MainSetup;
using test::WaitUntil;

// Separators become "-" so that a whole menu, with its dividers, can be compared as one string
// list.
QStringList MenuTexts(const QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

TEST(MainForm, ActionsMenusAndSideBar) {
  MainSetup s;
  s.open();
  // Every action in the table must exist under its object name and have an icon. A group-bar
  // button named "gb_" plus that name exists exactly when the entry says inGroupBar.
  for (const ActionDef& def : MainActions()) {
    auto* a = s.form->findChild<QAction*>(QLatin1String(def.name));
    ASSERT_NE(a, nullptr) << def.name;
    EXPECT_FALSE(a->icon().isNull()) << def.name;  // every icon is in the theme
    const auto* button = s.form->findChild<QToolButton*>(QStringLiteral("gb_") + def.name);
    EXPECT_EQ(button != nullptr, def.inGroupBar) << def.name;
  }
  QList<QMenu*> menus;
  // The menus are taken in menu-bar order, so menus[0], menus[1] and menus[3] below refer to
  // positions in that order.
  for (QAction* a : s.form->menuBar()->actions()) menus << a->menu();
  QStringList titles;
  for (QMenu* m : menus) titles << m->title();
  EXPECT_EQ(titles, (QStringList{"系统", "业务功能", "交易查询", "帮助"}));
  EXPECT_EQ(MenuTexts(menus[0]), (QStringList{"系统设置", "单据设计", "登入密码修改", "支付密码修改", "-", "退出系统"}));
  EXPECT_EQ(MenuTexts(menus[1]),
            (QStringList{"平台加款", "系统首页", "其他业务", "套餐介绍", "商品销售", "相片冲洗", "广告业务", "快递业务",
                         "宽带/座机业务", "卡密存款", "账户信息", "系统留言", "公交卡充值", "预存款登记", "数据业务介绍",
                         "OA办公系统", "淘宝自动发货", "下级管理"}));
  // The submenu is found by its object name, not by its place in the menus.
  EXPECT_EQ(MenuTexts(s.form->findChild<QMenu*>("N36")), (QStringList{"淘宝加款", "拍拍加款"}));
  EXPECT_EQ(MenuTexts(menus[3]), (QStringList{"帮助", "关于"}));
  EXPECT_EQ(s.form->findChild<QAction*>("N15")->shortcut(), QKeySequence(Qt::Key_F1));
  auto* bar = s.find<QToolBox>("RzGroupBar1");
  ASSERT_EQ(bar->count(), 3);
  EXPECT_EQ(bar->itemText(1), "交易查询");
  EXPECT_EQ(s.form->windowTitle(), "天宁营业厅");
}

TEST(MainForm, LayoutFollowsTheLoginAndTheSettings) {
  struct Case {
    int userType;
    bool flags;
    bool panel;
    const char* saleCaption;
  } cases[] = {{0, true, true, "其他业务"}, {1, false, false, "综合缴费"}, {2, true, false, "其他业务"}};
  for (const Case& c : cases) {
    MainSetup s;
    // The state is set before open because the form reads the user type and the two flags when it
    // builds its layout.
    State().UserType = c.userType;
    State().CanAutoDeliver = State().CanManageSub = c.flags;
    s.open();
    EXPECT_EQ(!s.find<QWidget>("pnlJF")->isHidden(), c.panel) << c.userType;
    EXPECT_EQ(s.form->findChild<QAction*>("acAddPay")->text(), c.saleCaption);
    // The two flags hide both the actions and their group-bar buttons, so both are checked for
    // each name.
    for (const char* name : {"acTB", "acXJ"}) {
      EXPECT_EQ(s.form->findChild<QAction*>(name)->isVisible(), c.flags) << name;
      EXPECT_EQ(!s.form->findChild<QToolButton*>(QStringLiteral("gb_") + name)->isHidden(), c.flags) << name;
    }
  }
}

TEST(MainForm, ActionsOpenTheirRegisteredWindowOnce) {
  MainSetup s;
  s.open();
  // Not registered yet: the operator is told.
  s.form->findChild<QAction*>("acYYSTC")->trigger();
  s.form->findChild<QAction*>("acGJKCZ")->trigger();
  EXPECT_EQ(s.boxes->texts(), (QStringList{NotYetAvailableText(), "升级中，敬请期待......"}));

  // A later window registers itself; reopening brings it forward and presses its query button.
  int created = 0, queried = 0;
  // A Single window is registered under the action's name and its class name. Its factory counts
  // how often it builds the window and wires a button named tbtnSel to count queries.
  Windows().Register("acAccount", {WindowKind::Single, "TAccountForm",
                                   [&](TMainForm&) -> QWidget* {
                                     ++created;
                                     auto* w = new QWidget;
                                     auto* query = new QPushButton("查询", w);
                                     query->setObjectName("tbtnSel");
                                     QObject::connect(query, &QPushButton::clicked, [&] { ++queried; });
                                     return w;
                                   },
                                   {}, false});
  QAction* account = s.form->findChild<QAction*>("acAccount");
  account->trigger();
  account->trigger();
  // One window built and one query pressed after two triggers: the first trigger builds the
  // window, and the second reuses it and presses its query button.
  EXPECT_EQ(created, 1);
  EXPECT_EQ(queried, 1);
  EXPECT_EQ(s.form->mdiArea()->subWindowList().size(), 1);
  // Closed, it is gone; the next use makes a new one.
  s.form->singleWindow("TAccountForm")->close();
  // The registry drops the closed window only after the close has been processed, so the test
  // waits for it.
  EXPECT_TRUE(WaitUntil([&] { return s.form->singleWindow("TAccountForm") == nullptr; }));
  account->trigger();
  EXPECT_EQ(created, 2);
}

TEST(MainForm, StatusPanesAndTheNetworkState) {
  MainSetup s;
  s.open();
  EXPECT_EQ(s.find<QLabel>("stpLoginUser")->text(), "登入用户：8001");
  EXPECT_TRUE(s.find<QLabel>("stpLoginTime")->text().startsWith("登入时间：20"));
  // The pane shown at open ends with a blank, while the text set by SetNetState has none, so the
  // two are compared separately.
  EXPECT_EQ(s.find<QLabel>("stpNetState")->text(), "网络状态：正常 ");
  EXPECT_EQ(s.edit("edtUserNo")->text(), "8001");
  // State 4 gives the disconnected text in red, and state 0 gives the normal text again.
  s.form->SetNetState(4);
  EXPECT_EQ(s.find<QLabel>("stpNetState")->text(), "网络状态：断开");
  EXPECT_TRUE(s.find<QLabel>("stpNetState")->styleSheet().contains("red"));
  s.form->SetNetState(0);
  EXPECT_EQ(s.find<QLabel>("stpNetState")->text(), "网络状态：正常");
  // The clock pane ticks.
  auto* clock = s.find<QLabel>("stpClock");
  const QString first = clock->text();
  EXPECT_TRUE(first.contains("年"));
  // The clock label must change within 3000 ms, which shows that a timer keeps updating it.
  EXPECT_TRUE(WaitUntil([&] { return clock->text() != first; }, 3000));
}

TEST(MainForm, NumberBoxTakesDigitsAndMovesOn) {
  MainSetup s;
  s.open();
  QLineEdit* tel = s.edit("edtTel");
  // The short spin lets focus settle after the window opens.
  test::Spin(50);
  EXPECT_EQ(QApplication::focusWidget(), tel);  // the first digits after the login land here
  // Letters, dashes and spaces are dropped. Eleven digits starting with 1 move focus on to the
  // amount box.
  QTest::keyClicks(tel, "139a-1234 5678");
  EXPECT_EQ(tel->text(), "13912345678");
  EXPECT_EQ(QApplication::focusWidget(), s.edit("edtMoney"));  // eleven digits starting with 1
  tel->setText("057112345678");
  tel->setFocus();
  // The backspace leaves eleven digits starting with 0, which is not a mobile number, so focus
  // stays. Return then moves it anyway.
  QTest::keyClick(tel, Qt::Key_Backspace);
  EXPECT_EQ(tel->text(), "05711234567");
  EXPECT_EQ(QApplication::focusWidget(), tel);  // eleven, but not a mobile number
  QTest::keyClick(tel, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), s.edit("edtMoney"));
  EXPECT_EQ(s.find<QLabel>("stLocal")->text(), "中国");
  HomeLocationRecord where{};
  SetComposedText(where.location, "江苏,常州");
  SetComposedText(where.cardType, "全球通");
  s.form->ShowHomeLocation(where);
  EXPECT_EQ(s.find<QLabel>("stLocal")->text(), "江苏,常州");
  EXPECT_EQ(s.find<QLabel>("stCardType")->text(), "全球通");
}

TEST(MainForm, BulletinsAndMessagesReachTheStripAndTheNoticeWindow) {
  MainSetup s;
  s.open();
  auto* strip = s.find<ui::BulletinStrip>("wbGG");
  EXPECT_TRUE(strip->page().contains("bgcolor=#D4D0C8"));
  // Kind 0 is a bulletin. Its carriage return becomes a blank both in the strip and in the notice
  // window.
  s.form->OnWorkerNotify("今日\r优惠", 0, {});
  ASSERT_TRUE(WaitUntil([&] { return strip->page().contains("今日 优惠"); }));
  TMesForm* notice = s.form->mesForm();
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->windowTitle(), "公告");
  EXPECT_TRUE(notice->page().contains("今日 优惠"));
  // The same bulletin again (its carriage return now a blank) changes nothing.
  notice->close();
  // This text equals the bulletin already shown once cleaned, so the closed notice window stays
  // closed.
  s.form->OnWorkerNotify("今日 优惠", 0, {});
  test::Spin(300);
  EXPECT_FALSE(notice->isVisible());

  MessageRecord m{};
  // The title's surrounding blanks are trimmed before it becomes the window title.
  SetComposedText(m.title, " 缴费成功 ");
  SetComposedText(m.content, "13912340008 缴费 50 元 成功！");
  s.form->OnWorkerNotify({}, 1, m);
  ASSERT_TRUE(WaitUntil([&] { return notice->isVisible(); }));
  EXPECT_EQ(notice->windowTitle(), "缴费成功");
  EXPECT_TRUE(notice->page().contains("13912340008 缴费 50 元 成功！"));
  // A message without text shows nothing.
  notice->close();
  MessageRecord empty{};
  SetComposedText(empty.title, "空");
  s.form->OnWorkerNotify({}, 1, empty);
  test::Spin(300);
  EXPECT_FALSE(notice->isVisible());
}

TEST(MainForm, WorkersFromTheServerOnTheWindowThread) {
  MainSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  // Passing true starts the workers, whose first cycle fills the balance, the bulletin strip and
  // the messages.
  s.open(true);
  test::TestDb db(s.server.dbPath());
  // The account refresh asked for at show, the bulletin and the day's messages.
  ASSERT_TRUE(WaitUntil([&] { return !s.edit("edtZHYE")->text().isEmpty(); })) << s.server.log();
  // The balance is stored in fen and shown in yuan with two decimals. For example, 123456 becomes
  // "1234.56".
  EXPECT_EQ(s.edit("edtZHYE")->text(),
            QString::number(db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'") / 100.0, 'f', 2));
  auto* strip = s.find<ui::BulletinStrip>("wbGG");
  ASSERT_TRUE(WaitUntil([&] { return strip->page().contains("<marquee"); })) << strip->page().toStdString();
  EXPECT_FALSE(State().LastBulletin.empty());
  EXPECT_TRUE(strip->page().contains(QString::fromStdString(State().LastBulletin)));
  EXPECT_TRUE(WaitUntil([&] { return s.form->mesForm()->isVisible(); }));
  // A sale made elsewhere shows after "刷新", at the worker's next cycle.
  AddMoneyReply elsewhere{};
  // This sale bypasses the form, so the balance box changes only after the refresh button makes
  // the worker fetch the account again.
  ASSERT_EQ(AddMoney(test::TopUpRequest("8001", "13912340018", 3000), &elsewhere, 0, false), 0);
  ASSERT_EQ(elsewhere.status, 0);
  s.find<QToolButton>("SpeedButton1")->click();
  EXPECT_TRUE(WaitUntil([&] { return s.edit("edtZHYE")->text() == QString::number(elsewhere.balance / 100.0, 'f', 2); }));
  // A number typed is looked up by the home-location worker.
  s.edit("edtTel")->setText("13912340008");
  EXPECT_TRUE(WaitUntil([&] { return s.find<QLabel>("stCardType")->text() != "未知"; }));
}

TEST(MainForm, ClosingAsksAndShutsDown) {
  MainSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.open(true);
  // The test waits for the network-state worker to exist, so that the shutdown below has a worker
  // to stop.
  ASSERT_TRUE(WaitUntil([] { return !State().workers.checkNetState.isNull(); }));
  // No is the default: Enter keeps the window open.
  s.boxes->yes = [](const QString&) { return ui::ScriptedAnswer::Default(); };
  s.form->close();
  EXPECT_TRUE(s.form->isVisible());
  EXPECT_EQ(s.boxes->texts(), QStringList{"是否要退出？"});
  EXPECT_EQ(s.boxes->captions(), QStringList{"提示"});
  EXPECT_EQ(s.boxes->yesWasDefault("是否要退出？"), false);
  // A window is opened first so that exiting must also close the window area's children.
  s.form->findChild<QAction*>("acPhotoCX")->trigger();
  s.boxes->yes = [](const QString&) { return true; };
  s.form->findChild<QAction*>("acExit")->trigger();
  EXPECT_FALSE(s.form->isVisible());
  // The child windows may close at once or a little later, so either case passes.
  EXPECT_TRUE(s.form->mdiArea()->subWindowList().isEmpty() || WaitUntil([&] {
    return s.form->mdiArea()->subWindowList().isEmpty();
  }));
  // After exit, the API is no longer ready, the worker is gone or stopping, and the TCP client
  // state is back to 0.
  EXPECT_FALSE(State().APIReady);
  EXPECT_TRUE(State().workers.checkNetState.isNull() || State().workers.checkNetState->terminating());
  EXPECT_EQ(GetTcpCliState(), 0);
}

}  // namespace
}  // namespace marlo
