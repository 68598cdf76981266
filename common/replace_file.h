// Writing a file so that a failure never leaves half of it in place of the
// old one.
#pragma once

#include <string>
#include <string_view>

namespace marlo {

// Writes `bytes` to a new file beside `path` and renames it over `path`.
// False with *error ("<path>: <reason>") when any step fails; the temporary
// file is then removed and whatever was at `path` is untouched.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace marlo
