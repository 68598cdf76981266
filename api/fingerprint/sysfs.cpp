/*
 * Resolves the sysfs root, with an environment override, and reads at most the first 4096 bytes of
 * a file.
 */
#include "api/fingerprint/sysfs.h"

#include <cstdlib>
#include <fstream>

namespace marlo {

std::string SysfsRoot() {
  const char* root = std::getenv("TESSIN_SYSFS_ROOT");
  return root != nullptr && *root != '\0' ? std::string(root) : std::string("/sys");
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content(4096, '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  // Hitting end of file sets failbit, not badbit, so a file shorter than the buffer still counts
  // as read.
  if (in.bad()) return std::nullopt;
  content.resize(static_cast<size_t>(in.gcount()));
  return content;
}

}  // namespace marlo
