// Opening files, folders, addresses and programs the way the desktop would.
#pragma once

#include <QString>
#include <QStringList>

namespace marlo::ui {

// Opens an address (http:, https:, mailto:, file: ...) or a local file or
// folder with the desktop's handler; an executable file is started. A
// relative path is taken from the program's directory. A file that does not
// exist does nothing and gives false.
bool ShellOpen(const QString& pathOrUrl);

// Starts a program on its own (not waited for), in its own directory. A
// program that does not exist or cannot start does nothing and gives false.
bool StartProgram(const QString& path, const QStringList& args = {});

}  // namespace marlo::ui
