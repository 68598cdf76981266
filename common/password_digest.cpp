#include "common/password_digest.h"

#include "common/md5.h"

namespace marlo {

std::string PasswordDigest(std::string_view a, std::string_view b, DigestKey key) {
  // The server holds the same keys; changing either invalidates every stored password.
  static constexpr std::string_view kLoginKey = "#qe5&2?$vB*7mJ~;,TKW";
  static constexpr std::string_view kPayKey = "%N&!QB;(4PM^+~k/<";
  std::string text;
  text.reserve(a.size() + b.size() + kLoginKey.size());
  text.append(a).append(b).append(key == DigestKey::Login ? kLoginKey : kPayKey);
  return MD5Hex(text).substr(0, 16);
}

}  // namespace marlo
