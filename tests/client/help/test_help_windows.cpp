// The manual as shipped (every picture and every in-page link there) and the
// about box; pictures of both for a person to look at when
// MARLO_SCREENSHOT_DIR names a folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "client/core/settings/cliset.h"
#include "client/help/about/about_box.h"
#include "client/help/about/licences.h"
#include "client/help/viewer/manual_window.h"
#include "temp_dir.h"

namespace marlo::help {
namespace {

// Read from under MARLO_BINARY_DIR/bin, so the checks apply to the copy the build produces rather
// than to any other copy of the manual.
const QString kManual = QStringLiteral(MARLO_BINARY_DIR "/bin/elp/manual/index.html");

// Does nothing unless MARLO_SCREENSHOT_DIR is set and non-empty, so ordinary runs write no files;
// show() comes before grab() so the window is laid out when it is captured.
void Picture(QWidget& window, const QString& name) {
  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  window.show();
  EXPECT_TRUE(window.grab().save(folder + "/" + name));
}

TEST(Manual, PicturesAndLinksAreThere) {
  QFile file(kManual);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(file.readAll());
  const QDir folder = QFileInfo(kManual).dir();
  int pictures = 0;
  // Only double-quoted src attributes match, and each is resolved against the manual's own folder:
  // src="images/a.png" must exist as <folder>/images/a.png.
  for (const auto& m : QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).globalMatch(html)) {
    EXPECT_TRUE(folder.exists(m.captured(1))) << m.captured(1).toStdString();
    ++pictures;
  }
  // A floor of three keeps the loop from passing when the pattern matches nothing.
  EXPECT_GE(pictures, 3);
  // Every in-page link needs a matching name attribute somewhere in the page, e.g.
  // href="#messages" needs name="messages"; an id attribute alone does not count here.
  for (const auto& m : QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(html)) {
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(m.captured(1)))) << m.captured(1).toStdString();
  }

  ManualWindow window(kManual);
  window.resize(1000, 760);
  EXPECT_EQ(window.windowTitle(), "操作手册");
  EXPECT_TRUE(window.browser()->toPlainText().contains("命令已发送，请查看交易流水是否有缴费成功！"));
  Picture(window, "marlo-help.png");
  window.browser()->scrollToAnchor("messages");
  Picture(window, "marlo-help-messages.png");
}

TEST(AboutBox, NameVersionsAndLicences) {
  test::TempDir dir;
  IniFile(CliSetPath(dir.path())).writeString(kCliSetSection, "ApplicaName", "天宁营业厅充值系统");
  AboutBox box(dir.path());
  EXPECT_EQ(box.windowTitle(), "关于 天宁营业厅充值系统");
  EXPECT_EQ(box.findChild<QLabel*>("labName")->text(), "天宁营业厅充值系统");
  const QString facts = box.findChild<QLabel*>("labVersion")->text();
  // The literal is joined with MARLO_VERSION at compile time, which only works if that macro
  // expands to a string literal.
  EXPECT_TRUE(facts.contains("版本：" MARLO_VERSION)) << facts.toStdString();
  EXPECT_TRUE(facts.contains(QRegularExpression("编译日期：\\d{4}-\\d{2}-\\d{2}"))) << facts.toStdString();
  EXPECT_TRUE(facts.contains("接口库版本：7"));
  const QString licences = box.findChild<QTextBrowser*>("wbLicences")->toPlainText();
  // Both the name and the licence text of every shipped library must appear in the licence pane.
  for (const ShippedLibrary& l : ShippedLibraries()) {
    EXPECT_TRUE(licences.contains(QString::fromUtf8(l.name))) << l.name;
    EXPECT_TRUE(licences.contains(QString::fromUtf8(l.licence))) << l.name;
  }
  Picture(box, "marlo-about.png");

  test::TempDir unnamed;  // no ApplicaName: the program's own name
  EXPECT_EQ(AboutBox(unnamed.path()).findChild<QLabel*>("labName")->text(), "Marlo");
}

}  // namespace
}  // namespace marlo::help
