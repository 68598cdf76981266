// The keyed digest that replaces every password before it leaves the client.
#pragma once

#include <string>
#include <string_view>

namespace marlo {

enum class DigestKey {
  Login,  // login passwords: login, login-password change, sub-distributor accounts
  Pay,    // pay passwords: sales, batch top-up, pay-password change
};

// The first 16 characters of MD5Hex(a + b + key). a and b are GBK bytes
// (the operator number and the password as typed).
std::string PasswordDigest(std::string_view a, std::string_view b, DigestKey key);

}  // namespace marlo
