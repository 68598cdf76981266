#include "client/shell/app/application_setup.h"

#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QStandardPaths>

#include "client/platform/app/qt_translations.h"
#include "client/platform/app/star_password_style.h"
#include "client/shell/app/message_pump.h"

namespace marlo {

void PrepareProcess() {
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void SetUpApplication(QApplication& app) {
  ui::LoadQtTranslations(app);
  app.setStyle(new ui::StarPasswordStyle);
  // Platforms without a desktop theme of their own (offscreen, a bare X
  // server) look for icons in the program's resources only.
  QStringList iconPaths = QIcon::themeSearchPaths();
  for (const QString& dir :
       QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
    if (!iconPaths.contains(dir)) iconPaths << dir;
  QIcon::setThemeSearchPaths(iconPaths);
  QIcon::setThemeName(QStringLiteral("breeze"));
  // Simplified Chinese glyph shapes; without it the fallback may pick the
  // Japanese or Korean cut of the same font. (Asking the font database
  // whether the family exists would load every font of the system: a
  // missing family simply falls back.)
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPointSize(10);
  app.setFont(font);
  InstallMessagePump();
}

}  // namespace marlo
