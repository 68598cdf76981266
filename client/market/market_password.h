// The seller's marketplace password in CliSet.ini, kept obscured with a key
// of this installation (a random key in a file of its own beside the
// program, readable by its owner only), so that the settings file alone does
// not give it away. Values written by older versions in clear text are still
// read. Without a key the password is not kept at all, never in clear.
//
// This keeps the password from a glance at the file and from the machine's
// other users; whoever can read the program's folder can read the password.
#pragma once

#include <string>

namespace marlo {

inline constexpr char kMarketKeyFileName[] = "CliSet.key";

// The installation's key from the file in programDir, created (readable by
// the owner only) on first use. Empty when it can be neither read nor made.
std::string MarketKey(const std::string& programDir);

// "enc1:" and hexadecimal digits; empty (nothing kept) when key is empty.
std::string ObscurePassword(const std::string& password, const std::string& key);
// The password of a stored value: an obscured one decoded with the key (empty
// when it was made with another key), anything else taken as clear text.
std::string RevealPassword(const std::string& stored, const std::string& key);

}  // namespace marlo
