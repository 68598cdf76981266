// Reading a request record back at its wire offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace marlo::test {

template <class Record>
int32_t Int32At(const Record& record, std::size_t offset) {
  int32_t v = 0;
  std::memcpy(&v, reinterpret_cast<const char*>(&record) + offset, 4);
  return v;
}

}  // namespace marlo::test
