// The SQL dialect tokens of condition texts. The server announces in its login
// reply which of two dialects its database speaks; every condition text the
// client builds uses these tokens instead of literals of its own.
#pragma once

#include <cstdint>
#include <string>

namespace marlo {

struct DialectTokens {
  std::string trueLit, falseLit, wildcard, dateQuote;
  bool named = false;  // true for the named dialect
};

DialectTokens NumericDialect();  // "1", "0", "", "'"
DialectTokens NamedDialect();    // "True", "False", "*", "#"

// Byte 674 of the login reply: the character '0' selects the numeric dialect,
// anything else (binary 0 too) the named one.
DialectTokens DialectFromLoginByte(uint8_t byte674);

// Byte 363 of the registration-info reply: binary 0 selects the numeric
// dialect, anything else (the character '0' too) the named one.
DialectTokens DialectFromRegistrationByte(uint8_t byte363);

}  // namespace marlo
