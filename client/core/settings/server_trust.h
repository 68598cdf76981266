// The trust the client's connections verify the server against: the system's
// trust store and, when CliSet.ini's CAFile names one, that CA file (a path
// relative to the program's directory or absolute).
#pragma once

#include <string>

namespace marlo {

class IniFile;

// The CA file CAFile names, made absolute; "" when the key is empty.
std::string ServerCaFile(const IniFile& cliSet, const std::string& programDir);

// Sets it for every connection made from now on: the library's and the
// update transfer's.
void ApplyServerTrust(const std::string& programDir);

}  // namespace marlo
