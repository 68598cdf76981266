// MD5 (RFC 1321). Used for the password digests and the terminal fingerprint,
// which the server compares as text, so the hex form is part of the protocol.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marlo {

std::array<uint8_t, 16> Md5(std::string_view bytes);

// The digest of the bytes up to the first NUL (the texts are C strings on the
// other side), as 32 upper-case hexadecimal digits in digest order.
std::string MD5Hex(std::string_view text);

}  // namespace marlo
