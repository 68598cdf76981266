// The updater's window: the file and bytes as they come, and a result the
// operator can read (a picture of each when MARLO_SCREENSHOT_DIR names a
// folder).
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "calder/window/progress_window.h"

namespace marlo::calder {
namespace {

void Picture(QWidget& window, const char* name) {
  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    EXPECT_TRUE(window.grab().save(folder + "/" + name));
  }
}

TEST(ProgressWindow, ShowsTheFileTheBytesAndTheResult) {
  ProgressWindow window;
  window.show();
  auto label = [&](const char* name) { return window.findChild<QLabel*>(name)->text(); };
  InstallProgress p;
  p.stage = InstallProgress::Stage::Downloading;
  p.file = 3;
  p.files = 12;
  p.name = "elp/manual/index.html";
  p.bytes = 5 * 1048576 + 300000;
  p.totalBytes = 61393580;
  window.showProgress(p);
  EXPECT_EQ(label("labStage"), "正在下载第 3/12 个文件：elp/manual/index.html");
  EXPECT_EQ(label("labBytes"), "5.3 MB / 58.5 MB");
  Picture(window, "calder-progress.png");

  // The old version is promised only when it is there.
  window.showResult(false, QStringLiteral("无法替换文件：marlo"), false);
  EXPECT_EQ(label("labStage"), "升级失败：无法替换文件：marlo\n原来的版本未能完全恢复，程序下次启动时将继续恢复；"
                               "如仍无法使用，请与服务商联系！");
  window.showResult(false, QStringLiteral("文件校验失败：marlo"), true);
  EXPECT_EQ(label("labStage"), "升级失败：文件校验失败：marlo\n原来的版本没有改动，可以继续使用。");
  QPushButton* ok = window.findChild<QPushButton*>("btnOK");
  EXPECT_TRUE(ok->isVisible());
  Picture(window, "calder-failed.png");
  ok->click();
  EXPECT_FALSE(window.isVisible());
}

TEST(ProgressWindow, SuccessClosesByItself) {
  ProgressWindow window;
  window.show();
  window.showResult(true, {}, true);
  EXPECT_EQ(window.findChild<QLabel*>("labStage")->text(), "升级完成，正在重新启动程序……");
  EXPECT_FALSE(window.findChild<QPushButton*>("btnOK")->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
}

}  // namespace
}  // namespace marlo::calder
