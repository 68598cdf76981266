// Reading small kernel-exposed text files for the terminal fingerprint.
#pragma once

#include <optional>
#include <string>

namespace marlo {

// Where the kernel's sysfs tree is read from: TESSIN_SYSFS_ROOT when set (so a
// test can point the library at a fixture tree), else "/sys".
std::string SysfsRoot();

// The content of a small file, at most 4096 bytes; nullopt when it cannot be read.
std::optional<std::string> ReadSmallFile(const std::string& path);

}  // namespace marlo
