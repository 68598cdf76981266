// The settings window, the notice window, the web page windows, the receipt
// designer and the help programs, as the main window opens them.
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "client/core/settings/cliset.h"
#include "client/platform/receipt/receipt_designer.h"
#include "client/shell/main/shell_windows.h"
#include "client/shell/main/window_registry.h"
#include "client/shell/notices/mes_form.h"
#include "client/shell/settings/set_form.h"
#include "client/shell/web/host_web_form.h"
#include "client/shell/web/phone_local_form.h"
#include "client/shell/web/web_page.h"
#include "main_fixture.h"

namespace marlo {
namespace {

using test::MainSetup;
using test::TempDir;
using test::WaitUntil;

std::string Key(const TempDir& dir, const char* key) {
  return IniFile(CliSetPath(dir.path())).readString(kCliSetSection, key, "<none>");
}

// State is reset and voice turned off first because CheckBox1 starts from State().IsNeedVoice; the
// file supplies only the address.
TEST(SetForm, ShowsTheFileAndWritesItBack) {
  TempDir dir;
  test::BoxScope boxes;
  State().reset();
  State().IsNeedVoice = false;
  IniFile(CliSetPath(dir.path())).writeString(kCliSetSection, "Adress", "常州天宁");
  {
    TSetForm form(dir.path());
    // No Port and no IsNeedPrint in the file: the window's own defaults.
    EXPECT_EQ(form.findChild<QSpinBox*>("edtPort")->value(), 5877);
    EXPECT_TRUE(form.findChild<QSpinBox*>("edtPort")->isHidden());
    EXPECT_TRUE(form.findChild<QCheckBox*>("ckbIsNeedPrint")->isChecked());
    EXPECT_FALSE(form.findChild<QCheckBox*>("CheckBox1")->isChecked());  // from the state, not the file
    EXPECT_EQ(form.findChild<QLineEdit*>("edtYYAdress")->text(), "常州天宁");
    EXPECT_EQ(form.findChild<QLineEdit*>("edtPayItemName")->text(), "预存话费");
    EXPECT_EQ(form.findChild<QSpinBox*>("edtReadTimeOut")->value(), 60);
    form.findChild<QLineEdit*>("edtSystemName")->setText("天宁营业厅");
    form.findChild<QCheckBox*>("CheckBox1")->setChecked(true);
    // Cancelling leaves the file as it was: ApplicaName stays absent.
    form.findChild<QPushButton*>("BitBtn2")->click();  // cancel: nothing written
    EXPECT_EQ(Key(dir, "ApplicaName"), "<none>");
  }
  TSetForm form(dir.path());
  form.findChild<QLineEdit*>("edtSystemName")->setText("天宁营业厅");
  form.findChild<QCheckBox*>("CheckBox1")->setChecked(true);
  // Saving writes every setting, defaults included: Port 5877, IsNeedPrint 1 and CheckNetTime 30
  // appear although the file never held them.
  form.findChild<QPushButton*>("BitBtn1")->click();
  EXPECT_EQ(boxes->texts(), QStringList{"设置完毕，请退出重新登入使其生效！"});
  EXPECT_EQ(Key(dir, "ApplicaName"), "天宁营业厅");
  EXPECT_EQ(Key(dir, "Port"), "5877");
  EXPECT_EQ(Key(dir, "IsNeedPrint"), "1");
  EXPECT_EQ(Key(dir, "IsNeedVoice"), "1");
  EXPECT_EQ(Key(dir, "CheckNetTime"), "30");
  EXPECT_TRUE(State().IsNeedVoice);  // at once; the rest at the next start
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

// The emoji in the receipt memo cannot be stored in the settings file, so the save stops with a
// message, writes no key and leaves the dialog not accepted.
TEST(SetForm, TextTheFileCannotHoldIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  test::BoxScope boxes;
  TSetForm form(dir.path());
  form.findChild<QLineEdit*>("edtSystemName")->setText("天宁");
  form.findChild<QLineEdit*>("edtBillMemo")->setText("谢谢😀");
  form.findChild<QPushButton*>("BitBtn1")->click();
  EXPECT_EQ(boxes->texts(), QStringList{"票据备注信息含有无法保存的字符，请修改！"});
  EXPECT_EQ(Key(dir, "ApplicaName"), "<none>");
  EXPECT_NE(form.result(), QDialog::Accepted);
}

// Each notice starts at startTop against the screen's right edge and slides up until it rests at
// most 9 px above restTop; plain text is wrapped in a red heading while a full HTML page is kept
// as given. A second notice restarts the slide, and closing stops it and hides the window until
// the next notice.
TEST(MesForm, SlidesUpIntoTheCornerAndRestartsForTheNextNotice) {
  TMesForm notice;
  notice.ShowNotice("公告", "明天休息");
  EXPECT_EQ(notice.y(), notice.startTop());
  const QRect screen = notice.screen()->geometry();
  EXPECT_EQ(notice.frameGeometry().right(), screen.right());
  EXPECT_TRUE(notice.page().contains("<font size=\"5\" color=\"#FF0000\">公告</font>"));
  ASSERT_TRUE(WaitUntil([&] { return !notice.sliding(); }, 10000));
  EXPECT_LE(notice.y(), notice.restTop());
  EXPECT_GT(notice.y(), notice.restTop() - 10);
  notice.ShowNotice("缴费成功", "<html><body>已到账</body></html>");
  EXPECT_EQ(notice.y(), notice.startTop());
  EXPECT_EQ(notice.page(), "<html><body>已到账</body></html>");
  EXPECT_EQ(notice.windowTitle(), "缴费成功");
  notice.close();
  EXPECT_FALSE(notice.sliding());
  EXPECT_FALSE(notice.isVisible());
  notice.ShowNotice("公告", "再次");
  EXPECT_TRUE(notice.isVisible());
}

// Records where the windows go instead of opening a web engine.
class FakePage final : public WebPage {
 public:
  using WebPage::WebPage;
  // Only records the address in history_, so tests can read every navigation in order.
  void navigate(const QUrl& url) override { history_ << url; }
};

class WebWindows : public ::testing::Test {
 protected:
  // Every web window made from here on gets a FakePage, and the main window's registry learns the
  // shell's windows.
  void SetUp() override {
    SetWebPageFactory([](QWidget* parent) { return new FakePage(parent); });
    RegisterShellWindows(Windows());
  }
  // The empty factory lets later tests, such as the real engine one, get the real page again.
  void TearDown() override { SetWebPageFactory({}); }
};

// HomeURL and OAURL are set before open because the home page is opened while the main window
// opens.
TEST_F(WebWindows, HomePageOfficePageAndPhotos) {
  MainSetup s;
  State().HomeURL = "http://home.example/counter";
  State().OAURL = "http://oa.example/";
  s.open();
  // The home page opens by itself when the login gave one.
  auto* home = qobject_cast<THostWebForm*>(s.form->singleWindow("THostWebForm"));
  ASSERT_NE(home, nullptr);
  // Each load navigates to about:blank first and then to the address.
  EXPECT_EQ(home->browser()->history(),
            (QList<QUrl>{QUrl("about:blank"), QUrl("http://home.example/counter")}));
  EXPECT_TRUE(home->parentWidget()->isMaximized());
  s.form->findChild<QAction*>("acHostWeb")->trigger();  // again: the same window, loaded again
  // A second trigger reuses the single home window and loads it again: two more entries, four in
  // all, still one subwindow.
  EXPECT_EQ(home->browser()->history().size(), 4);
  EXPECT_EQ(s.form->mdiArea()->subWindowList().size(), 1);

  s.form->findChild<QAction*>("acOA")->trigger();
  auto* office = qobject_cast<TPhoneLocalForm*>(s.form->singleWindow("TPhoneLocalForm"));
  ASSERT_NE(office, nullptr);
  EXPECT_EQ(office->browser()->history(), QList<QUrl>{QUrl("http://oa.example/")});
  // The window just opened becomes the active subwindow.
  EXPECT_EQ(s.form->mdiArea()->activeSubWindow()->widget(), office);

  s.form->findChild<QAction*>("acPhotoCX")->trigger();
  QWidget* photos = s.form->singleWindow("TPhotoForm");
  ASSERT_NE(photos, nullptr);
  auto* grid = photos->findChild<QTableWidget*>("DBGridEh1");
  QStringList columns;
  for (int c = 0; c < grid->columnCount(); ++c) columns << grid->horizontalHeaderItem(c)->text();
  EXPECT_EQ(columns, (QStringList{"相片名称", "数量", "尺寸", "价格"}));
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_EQ(photos->findChild<QLabel*>("labFooter")->text(), "记录数：0");

  // Closing frees a window and clears its place.
  photos->close();
  // Waited for, because the subwindow count drops only after events run; the home and office
  // windows remain.
  EXPECT_TRUE(WaitUntil([&] { return s.form->mdiArea()->subWindowList().size() == 2; }));
  EXPECT_EQ(s.form->singleWindow("TPhotoForm"), nullptr);
}

TEST_F(WebWindows, WithoutAHomePageNothingOpensByItself) {
  MainSetup s;
  State().HomeURL.clear();
  s.open();
  // No home address, so opening the main window opens no subwindow at all.
  EXPECT_TRUE(s.form->mdiArea()->subWindowList().isEmpty());
  s.form->findChild<QAction*>("acHostWeb")->trigger();
  auto* home = qobject_cast<THostWebForm*>(s.form->singleWindow("THostWebForm"));
  ASSERT_NE(home, nullptr);
  // Opened by the action with no address, the page only gets the blank load.
  EXPECT_EQ(home->browser()->history(), QList<QUrl>{QUrl("about:blank")});
}

TEST_F(WebWindows, ReceiptDesignerOnTheProgramsTemplate) {
  MainSetup s;
  s.open();
  s.form->findChild<QAction*>("acBillReportDesing")->trigger();
  auto* designer = qobject_cast<receipt::TReceiptDesigner*>(s.form->singleWindow("TReceiptDesigner"));
  ASSERT_NE(designer, nullptr);
  // The designer edits the template the main window prints receipts from, and that template holds
  // an item named "moTel".
  EXPECT_EQ(designer->path(), s.form->receiptTemplatePath());
  EXPECT_NE(designer->itemNamed("moTel"), nullptr);
  designer->close();
  ASSERT_TRUE(WaitUntil([&] { return s.form->singleWindow("TReceiptDesigner") == nullptr; }));

  // Without its template the designer says so and nothing opens.
  std::filesystem::remove(s.dir.file("Report/PayMoney.rpt"));
  s.boxes->clear();
  s.form->findChild<QAction*>("acBillReportDesing")->trigger();
  EXPECT_EQ(s.form->singleWindow("TReceiptDesigner"), nullptr);
  EXPECT_EQ(s.boxes->shown.size(), 1u);
}

// The real engine, from its module beside the program (not under the
// sanitizers: Chromium is not built with them).
TEST(WebEngine, ModuleLoadsAndShowsAPage) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // Skipped under the address and thread sanitizers.
  GTEST_SKIP() << "web engine not run under the sanitizers";
#endif
  THostWebForm form;
  form.show();
  // The browser's first child widget must be a QWebEngineView; any other class or none means the
  // engine module did not load.
  QWidget* view = form.browser()->findChild<QWidget*>();
  ASSERT_NE(view, nullptr) << "the web engine module did not load";
  ASSERT_STREQ(view->metaObject()->className(), "QWebEngineView");
  QSignalSpy loaded(view, SIGNAL(loadFinished(bool)));
  form.Navigate("data:text/html,<p>marlo</p>");
  // Up to 30 s for a load to finish on the data: address; the last loadFinished must report
  // success.
  ASSERT_TRUE(WaitUntil([&] { return !loaded.isEmpty() && view->property("url").toUrl().scheme() == "data"; }, 30000));
  EXPECT_TRUE(loaded.last().at(0).toBool());
}

TEST_F(WebWindows, HelpAndAboutStartTheirProgramsWhenThere) {
  MainSetup s;
  s.open();
  // Help, about and the marketplace action with nothing to start: no message box and no subwindow.
  s.form->findChild<QAction*>("N15")->trigger();
  s.form->findChild<QAction*>("N14")->trigger();
  s.form->findChild<QAction*>("N37")->trigger();  // no marketplace address from this server
  EXPECT_TRUE(s.boxes->shown.empty());
  EXPECT_TRUE(s.form->mdiArea()->subWindowList().isEmpty());
  // Once the help program is there, F1's action starts it from the program's folder.
  std::filesystem::create_directories(s.dir.file("elp"));
  // A shell script that leaves help-ran beside itself, made executable by the owner-only
  // permissions that follow.
  s.dir.write("elp/help", "#!/bin/sh\ntouch \"$(dirname \"$0\")/help-ran\"\n");
  std::filesystem::permissions(s.dir.file("elp/help"), std::filesystem::perms::owner_all);
  s.form->findChild<QAction*>("N15")->trigger();
  // The marker file appearing proves the action ran the program in elp.
  EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(s.dir.file("elp/help-ran")); }, 10000));
}

}  // namespace
}  // namespace marlo
