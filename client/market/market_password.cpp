/*
 * Stores a password as enc1: followed by the hex of an 8-byte random salt, a 4-byte tag and the
 * password XORed with an MD5-derived stream, all keyed by a random key kept in a file under the
 * program directory. An empty string is the failure result throughout, and text without the prefix
 * passes through RevealPassword unchanged.
 */
#include "client/market/market_password.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "client/core/state/program_dir.h"
#include "common/md5.h"
#include "common/text.h"

namespace marlo {
namespace {

constexpr std::string_view kPrefix = "enc1:";
constexpr size_t kSaltSize = 8;
constexpr size_t kTagSize = 4;

// Writes two lowercase digits per byte, high half first, so the byte 0x3A gives 3a.
std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Odd length or any non-hex character gives no value; both letter cases are accepted.
std::optional<std::string> Unhex(std::string_view hex) {
  if (hex.size() % 2) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

std::string RandomBytes(size_t n) {
  std::random_device device;
  std::string out;
  for (size_t i = 0; i < n; ++i) out += static_cast<char>(device() & 0xFF);
  return out;
}

// The bytes XORed with a key stream of MD5(key, salt, block number) blocks.
std::string Mask(std::string_view bytes, const std::string& key, std::string_view salt) {
  std::string out(bytes);
  // Uses one 16-byte MD5 block per 16 bytes of input, with the block number appended as decimal
  // text. A 20-byte password uses block 0 for bytes 0–15 and block 1 for bytes 16–19. Masking
  // twice restores the input.
  for (size_t i = 0; i < out.size(); i += 16) {
    const auto block = Md5(key + std::string(salt) + std::to_string(i / 16));
    for (size_t j = 0; j < 16 && i + j < out.size(); ++j) out[i + j] = static_cast<char>(out[i + j] ^ block[j]);
  }
  return out;
}

std::string Tag(const std::string& key, std::string_view salt, std::string_view password) {
  const auto digest = Md5("tag" + key + std::string(salt) + std::string(password));
  return std::string(reinterpret_cast<const char*>(digest.data()), kTagSize);
}

}  // namespace

std::string MarketKey(const std::string& programDir) {
  const std::string path = JoinPath(programDir, kMarketKeyFileName);
  {
    std::ifstream in(path);
    std::string key;
    // A first line that is at least 32 characters long after trimming is taken as the key.
    if (in && std::getline(in, key) && Trim(key).size() >= 32) return Trim(key);
  }
  const std::string key = Hex(RandomBytes(16));
  // With O_EXCL, open fails when the file already exists but held no usable key, or when another
  // process created it first, and the key returned is then empty.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return {};
  const std::string line = key + "\n";
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  return written ? key : std::string();
}

std::string ObscurePassword(const std::string& password, const std::string& key) {
  if (key.empty() || password.empty()) return {};
  const std::string salt = RandomBytes(kSaltSize);
  // A fresh salt is drawn on each call, so one password gives different text each time. For
  // example, a 6-byte password becomes 18 bytes, which is 36 hex digits or 41 characters with the
  // prefix.
  return std::string(kPrefix) + Hex(salt + Tag(key, salt, password) + Mask(password, key, salt));
}

std::string RevealPassword(const std::string& stored, const std::string& key) {
  if (stored.rfind(kPrefix, 0) != 0) return stored;
  const std::optional<std::string> bytes = Unhex(std::string_view(stored).substr(kPrefix.size()));
  if (!bytes || bytes->size() < kSaltSize + kTagSize || key.empty()) return {};
  const std::string salt = bytes->substr(0, kSaltSize);
  const std::string password = Mask(std::string_view(*bytes).substr(kSaltSize + kTagSize), key, salt);
  // A tag mismatch, whether from a different key or from altered text, gives an empty result.
  return Tag(key, salt, password) == bytes->substr(kSaltSize, kTagSize) ? password : std::string();
}

}  // namespace marlo
