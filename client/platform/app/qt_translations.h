// Qt's own texts in Chinese: the buttons of message boxes (确定, 取消, 是,
// 否) and the file dialogs. Loaded once, before the first window.
#pragma once

#include <QString>

class QCoreApplication;

namespace marlo::ui {

// Installs qtbase_zh_CN from folder (empty: Qt's own translations folder).
// When the file is missing, says so on stderr, naming the package that
// ships it, and the program goes on in English; returns false then.
bool LoadQtTranslations(QCoreApplication& app, const QString& folder = QString());

}  // namespace marlo::ui
