/*
 * Installs Qt's Chinese base translation, read from the given folder or, when that is empty, from
 * Qt's translations path. If the file fails to load, it prints the folder to stderr, deletes the
 * translator and returns false, leaving Qt's texts untranslated.
 */
#include "client/platform/app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace marlo::ui {

bool LoadQtTranslations(QCoreApplication& app, const QString& folder) {
  const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  // Owned by the application: it must outlive every window.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), dir)) {
    std::fprintf(stderr,
                 "marlo: Qt's Chinese translations (qtbase_zh_CN.qm) are not in %s; dialog buttons "
                 "stay in English. Install the package qt6-translations-l10n.\n",
                 qPrintable(dir));
    delete translator;
    return false;
  }
  app.installTranslator(translator);
  return true;
}

}  // namespace marlo::ui
