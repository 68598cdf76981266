// Expected request bodies and served replies, written byte by byte at the
// offsets of the wire tables, independently of the record declarations.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace marlo::test {

// Four little-endian bytes.
inline std::string I32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
          static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}

class Bytes {
 public:
  explicit Bytes(size_t size, char fill = '\0') : b_(size, fill) {}
  Bytes& i32(size_t offset, int32_t v) { return put(offset, I32(v)); }
  Bytes& u8(size_t offset, uint8_t v) { return put(offset, std::string(1, static_cast<char>(v))); }
  // Text without its terminator: the rest of a zeroed field already is zero.
  Bytes& text(size_t offset, std::string_view t) { return put(offset, t); }
  Bytes& f64(size_t offset, double v) {
    char raw[8];
    std::memcpy(raw, &v, 8);
    return put(offset, std::string_view(raw, 8));
  }
  std::string str() const { return b_; }
  operator std::string() const { return b_; }  // NOLINT: reads naturally in tables

 private:
  Bytes& put(size_t offset, std::string_view bytes) {
    b_.replace(offset, bytes.size(), bytes);
    return *this;
  }
  std::string b_;
};

// A record's bytes, to compare with what the library wrote into it.
template <typename Record>
std::string BytesOf(const Record& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

}  // namespace marlo::test
