// Network-wide settings (tSysConfig): web addresses of the login reply, the bulletin ...
#pragma once

#include <string>
#include <string_view>

#include "server/db/database.h"

namespace marlo::topupd {

// The value of a setting, empty when it is not set.
std::string ReadConfig(Connection& c, std::string_view key);
void WriteConfig(Connection& c, std::string_view key, std::string_view value);

}  // namespace marlo::topupd
