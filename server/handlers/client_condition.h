// The condition text of a count or page request (the bytes after the page
// number: GBK, no terminator), made into the WHERE clause of the server's own
// statement around it. Throws GuardRefused with the reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace marlo::topupd {

// " WHERE (<condition>)", or "" for an empty text.
std::string WhereClause(std::span<const uint8_t> gbkText);

}  // namespace marlo::topupd
