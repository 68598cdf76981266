// The terminal fingerprint: identifies the operator's computer to the server
// in the login and in every sale request.
#pragma once

#include <string>

namespace marlo {

// MD5 over firmware text + first disk serial + a fixed salt, as 32 upper-case
// hexadecimal digits. An unreadable source contributes nothing, so the result
// is always 32 digits (at worst the digest of the salt alone).
std::string TerminalFingerprint(const std::string& sysfsRoot);

}  // namespace marlo
