// The window tests run offscreen inside one QApplication set up as the
// program sets itself up (style, icons, fonts, the library's message pump).
#include <QApplication>

#include <gtest/gtest.h>

#include "client/shell/app/application_setup.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  marlo::PrepareProcess();
  QApplication app(argc, argv);
  marlo::SetUpApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
