// A program folder for the updater's tests: files written by path, a picture
// of every file's bytes and mode to compare before and after, and the
// program started as the operator would.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace marlo::test {

// Path under the folder -> mode and bytes, every file but the updater's own folder.
using FolderPicture = std::map<std::string, std::string>;

inline void WriteFile(const std::string& path, const std::string& bytes, bool executable = false) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  ::chmod(path.c_str(), executable ? 0755 : 0644);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline FolderPicture Picture(const std::string& folder) {
  FolderPicture picture;
  namespace fs = std::filesystem;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    const std::string relative = fs::relative(it->path(), folder).generic_string();
    if (relative == ".calder") {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    struct stat st {};
    ::stat(it->path().c_str(), &st);
    picture[relative] = std::to_string(st.st_mode & 0777) + ":" + ReadFile(it->path().string());
  }
  return picture;
}

// A program that says which version it is: it writes its word to started.txt
// beside itself, and prints it.
inline std::string ProgramSaying(const std::string& word) {
  return "#!/bin/sh\necho " + word + " > \"$(dirname \"$0\")/started.txt\"\necho " + word + "\n";
}

// The command's standard output and error, and its exit status.
inline std::pair<int, std::string> RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, out};
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace marlo::test
