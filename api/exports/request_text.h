// Filters and SQL statements as they go on the wire.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace marlo {

// The text (nullptr reads as empty), with the account clause added when asked:
// " tJMYH_MainID = <id>" alone for an empty filter, else after " and". Texts
// travel through a 1024-byte buffer, so one longer than 1023 bytes is refused
// (nullopt) rather than cut, which would change the statement's meaning.
std::optional<std::string> RequestText(const char* text, bool appendAccount, int32_t accountId);

}  // namespace marlo
