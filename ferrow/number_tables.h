// Tables made at build time from the phone number data Debian ships
// (gen_tables.py); kept sorted as the generator writes them.
#pragma once

#include <cstddef>

namespace marlo::ferrow {

struct CarrierPrefix {
  const char* prefix;  // national digits, e.g. "139" or "1340"
  const char* name;    // UTF-8, e.g. "中国移动"
};
struct AreaCode {
  const char* place;  // a geocoder description, e.g. "江苏省常州市"
  const char* code;   // "0519"
};

extern const CarrierPrefix kCarrierPrefixes[];  // sorted by prefix
extern const size_t kCarrierPrefixCount;
extern const char* const kProvinces[];          // longest first
extern const size_t kProvinceCount;
extern const AreaCode kAreaCodes[];             // sorted by place (bytes)
extern const size_t kAreaCodeCount;

}  // namespace marlo::ferrow
