#include "common/dialect.h"

namespace marlo {

DialectTokens NumericDialect() { return {"1", "0", "", "'", false}; }

DialectTokens NamedDialect() { return {"True", "False", "*", "#", true}; }

// The two replies encode the same choice differently (a character in one, a
// binary flag in the other); both encodings are the server's, kept as they are.
DialectTokens DialectFromLoginByte(uint8_t byte674) {
  return byte674 == '0' ? NumericDialect() : NamedDialect();
}

DialectTokens DialectFromRegistrationByte(uint8_t byte363) {
  return byte363 == 0 ? NumericDialect() : NamedDialect();
}

}  // namespace marlo
