// Little-endian appends onto a byte string: the one encoding every structure
// of the workbook and its container uses.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace marlo::xls {

inline void Put8(std::string& out, std::uint8_t v) { out.push_back(static_cast<char>(v)); }

inline void Put16(std::string& out, std::uint16_t v) {
  Put8(out, static_cast<std::uint8_t>(v));
  Put8(out, static_cast<std::uint8_t>(v >> 8));
}

inline void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

inline void PutDouble(std::string& out, double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  Put32(out, static_cast<std::uint32_t>(bits));
  Put32(out, static_cast<std::uint32_t>(bits >> 32));
}

// Overwrites four bytes already written, for offsets known only later.
inline void Patch32(std::string& out, std::size_t at, std::uint32_t v) {
  std::string bytes;
  Put32(bytes, v);
  out.replace(at, 4, bytes);
}

inline void Patch16(std::string& out, std::size_t at, std::uint16_t v) {
  std::string bytes;
  Put16(bytes, v);
  out.replace(at, 2, bytes);
}

}  // namespace marlo::xls
