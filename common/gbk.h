// GBK (code page 936) text fields. Texts on the wire and in INI files are GBK;
// our code holds UTF-8 and converts at the edge with these helpers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace marlo {

// UTF-8 to GBK. nullopt when the input is not valid UTF-8 or holds a character
// GBK cannot represent; *error (when given) then says which one and where.
std::optional<std::string> ToGbk(std::string_view utf8, std::string* error = nullptr);

// UTF-8 to GBK for texts the program composes itself: every character (or
// invalid byte) GBK cannot hold becomes '?'. Never fails.
std::string ToGbkLossy(std::string_view utf8);

// GBK to UTF-8. Invalid or truncated sequences become U+FFFD; never fails.
std::string FromGbk(std::string_view gbk);

// Length of the longest prefix of at most maxBytes that does not split a
// double-byte character (a lead byte 0x81..0xFE takes its trail byte along).
size_t GbkCutLength(std::string_view gbk, size_t maxBytes);

// Writes a UTF-8 text into a fixed-size record field: converted to GBK, cut to
// size-1 bytes at a character boundary, the rest NUL-filled. On failure
// (unconvertible text, zero-sized field) the field is left untouched.
[[nodiscard]] bool WriteGbkField(char* field, size_t size, std::string_view utf8, std::string* error = nullptr);

// The same for a text the program composes itself (a reply's message, a
// notice built from stored data): never refused, see ToGbkLossy.
void WriteComposedGbkField(char* field, size_t size, std::string_view utf8);

// Reads a field up to its first NUL (or its whole width when it has none), as UTF-8.
std::string ReadGbkField(const char* field, size_t size);

}  // namespace marlo
