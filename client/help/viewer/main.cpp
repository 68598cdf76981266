// elp/help: the operator's manual ("帮助", F1 in the main window).
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "client/help/viewer/manual_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString page = QDir(QCoreApplication::applicationDirPath()).filePath("manual/index.html");
  if (!QFileInfo::exists(page)) return 1;
  marlo::help::ManualWindow window(page);
  window.show();
  return app.exec();
}
