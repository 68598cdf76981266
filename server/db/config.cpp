/*
 * Reads and upserts tSysConfig settings by key through the connection's prepared-statement cache.
 */
#include "server/db/config.h"

namespace marlo::topupd {

std::string ReadConfig(Connection& c, std::string_view key) {
  // A missing row reads as empty, just like an empty value.
  return c.QueryText("SELECT ConfigValue FROM tSysConfig WHERE ConfigKey = ?", key).value_or("");
}

void WriteConfig(Connection& c, std::string_view key, std::string_view value) {
  c.Exec("INSERT INTO tSysConfig(ConfigKey, ConfigValue) VALUES(?1, ?2) "
         "ON CONFLICT(ConfigKey) DO UPDATE SET ConfigValue = ?2",
         key, value);
}

}  // namespace marlo::topupd
