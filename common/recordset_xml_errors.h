// How the recordset reader and writer report what went wrong.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marlo::recordset_xml {

// Stores the message when the caller asked for one; always false.
bool fail(std::string* error, std::string message);

// A value as an error message may quote it: short, one line, whole characters.
std::string excerpt(std::string_view v);

// Stores where and why the markup a scanner read is not well formed; false.
bool notWellFormed(std::string* error, std::size_t offset, std::string_view why);

}  // namespace marlo::recordset_xml
