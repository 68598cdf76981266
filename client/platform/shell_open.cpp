/*
 * Opens text in one of three ways. Text with a scheme goes to the desktop as a URL. An existing
 * executable file is started detached through StartProgram. Any other existing file or folder goes
 * to the desktop as a file URL.
 */
#include "client/platform/shell_open.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include "client/core/state/program_dir.h"

namespace marlo::ui {
namespace {

// "x:" with two or more letters is a scheme; a single letter would be a drive.
bool HasScheme(const QString& text) {
  // The + after the first letter needs two or more characters before the colon, so "C:\x" stays a
  // path while "ab:x" counts as a scheme.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  return scheme.match(text).hasMatch();
}

QString FromProgramDir(const QString& path) {
  if (QDir::isAbsolutePath(path)) return path;
  return QDir(QString::fromStdString(ProgramDirectory())).filePath(path);
}

}  // namespace

bool ShellOpen(const QString& pathOrUrl) {
  const QString text = pathOrUrl.trimmed();
  if (text.isEmpty()) return false;
  if (HasScheme(text)) {
    const QUrl url(text);
    // A file: URL whose target is missing is refused here, before the desktop is asked.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
    return url.isValid() && QDesktopServices::openUrl(url);
  }
  const QFileInfo file(FromProgramDir(text));
  if (!file.exists()) return false;
  if (file.isFile() && file.isExecutable()) return StartProgram(file.absoluteFilePath());
  return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool StartProgram(const QString& path, const QStringList& args) {
  const QFileInfo program(FromProgramDir(path));
  if (!program.isFile() || !program.isExecutable()) return false;
  // The working directory is the program's own folder.
  return QProcess::startDetached(program.absoluteFilePath(), args, program.absolutePath());
}

}  // namespace marlo::ui
