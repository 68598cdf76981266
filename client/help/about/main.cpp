// elp/about: the about box ("关于" in the main window's help menu).
#include <QApplication>
#include <QDir>

#include "client/help/about/about_box.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // This program lives in elp/ under the program's directory.
  QDir programDir(QCoreApplication::applicationDirPath());
  programDir.cdUp();
  marlo::help::AboutBox box(programDir.absolutePath().toStdString());
  box.exec();
  return 0;
}
