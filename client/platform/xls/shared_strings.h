// The shared string table: every distinct text once, cells refer to it by
// index. Written as SST with CONTINUE records and the EXTSST lookup index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marlo::xls {

class SharedStrings {
 public:
  // The index of the UTF-8 text, adding it when new.
  std::uint32_t Add(std::string_view utf8);

  // Appends SST, its CONTINUE records and EXTSST to the globals substream;
  // `stream` must start at the workbook stream's first byte, since EXTSST
  // holds absolute stream positions.
  void Write(std::string& stream) const;

 private:
  std::unordered_map<std::string, std::uint32_t> index_;
  std::vector<std::u16string> texts_;
  std::uint32_t uses_ = 0;
};

}  // namespace marlo::xls
