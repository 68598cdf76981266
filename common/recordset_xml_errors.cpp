/*
 * Formats the reader's and writer's error messages, storing them only where the caller passed a
 * string.
 */
#include "common/recordset_xml_errors.h"

namespace marlo::recordset_xml {

bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

std::string excerpt(std::string_view v) {
  constexpr std::size_t kMax = 40;
  std::string out;
  std::size_t n = v.size();
  // The cut steps back off UTF-8 continuation bytes, so a two-byte character starting at byte 39
  // is dropped whole, not split.
  if (n > kMax) {
    n = kMax;
    while (n > 0 && (static_cast<unsigned char>(v[n]) & 0xC0) == 0x80) --n;
  }
  for (std::size_t i = 0; i < n; ++i) out += static_cast<unsigned char>(v[i]) < 0x20 ? '?' : v[i];
  if (n < v.size()) out += "...";
  return "'" + out + "'";
}

bool notWellFormed(std::string* error, std::size_t offset, std::string_view why) {
  return fail(error, "not well-formed XML at byte " + std::to_string(offset) + ": " + std::string(why));
}

}  // namespace marlo::recordset_xml
