// What the program sets up before its first window: Qt's own texts in
// Chinese, and "*" in password boxes.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "client/platform/app/qt_translations.h"
#include "client/platform/app/star_password_style.h"
#include "client/platform/grid/data_grid.h"

namespace marlo::ui {
namespace {

// The first call points at a folder with no catalogues, so it must fail and name on stderr both
// the missing qtbase_zh_CN file and the package that supplies it. The second call uses the default
// path, must succeed, and translates the standard Yes and No button texts.
TEST(AppLook, QtTranslationsMissingAreNamedOnStderrAndLoadedTurnButtonsChinese) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadQtTranslations(*qApp, QStringLiteral("/nonexistent/translations")));
  const std::string note = testing::internal::GetCapturedStderr();
  EXPECT_NE(note.find("qtbase_zh_CN"), std::string::npos) << note;
  EXPECT_NE(note.find("qt6-translations-l10n"), std::string::npos) << note;

  ASSERT_TRUE(LoadQtTranslations(*qApp));
  QMessageBox box(QMessageBox::Question, QStringLiteral("系统提示"), QStringLiteral("是否要退出？"),
                  QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("是")))
      << box.button(QMessageBox::Yes)->text().toStdString();
  EXPECT_TRUE(box.button(QMessageBox::No)->text().contains(QStringLiteral("否")))
      << box.button(QMessageBox::No)->text().toStdString();

  // Pictures for a person to look at: written only when MARLO_SCREENSHOT_DIR names a folder.
  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  // Without the variable the test ends here, before any window is shown.
  if (folder.isEmpty()) return;
  box.show();
  // Processing events lets the box lay out and paint before grab() captures it.
  QApplication::processEvents();
  EXPECT_TRUE(box.grab().save(folder + QStringLiteral("/marlo-question.png")));
  const std::unique_ptr<QFileDialog> dialog = ExportDialog(nullptr, QStringLiteral("缴费记录"));
  // Qt's own dialog is used instead of the native one, so grab() has Qt widgets to paint.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->resize(720, 440);
  dialog->show();
  QApplication::processEvents();
  EXPECT_TRUE(dialog->grab().save(folder + QStringLiteral("/marlo-export-dialog.png")));
}

// Only Password echo mode turns each character into a star, so four characters show as "****". A
// Normal box using the same style still shows the text.
TEST(AppLook, PasswordBoxesShowStars) {
  StarPasswordStyle style;
  QLineEdit password;
  password.setStyle(&style);
  password.setEchoMode(QLineEdit::Password);
  password.setText(QStringLiteral("12ab"));
  EXPECT_EQ(password.displayText(), QStringLiteral("****"));
  QLineEdit plain;
  plain.setStyle(&style);
  plain.setText(QStringLiteral("12ab"));
  EXPECT_EQ(plain.displayText(), QStringLiteral("12ab"));
}

}  // namespace
}  // namespace marlo::ui
