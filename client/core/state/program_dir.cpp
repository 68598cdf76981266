/*
 * Finds the program's directory and joins names under it with a single slash.
 */
#include "client/core/state/program_dir.h"

#include <QCoreApplication>

#include <filesystem>

namespace marlo {

std::string ProgramDirectory() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath().toStdString();
  std::error_code ec;
  // On Linux, /proc/self/exe links to the running executable; when it cannot be read, the current
  // directory "." is used.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace marlo
