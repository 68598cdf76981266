// The number formats a sheet's columns ask for ("0.00"), each defined once in
// the workbook: format i of the list is number format 164 + i, used through
// the cell format kCellXf + 1 + i. Columns without one use kCellXf (General).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/platform/xls/xls_writer.h"

namespace marlo::xls {

class CellFormats {
 public:
  explicit CellFormats(const Sheet& sheet);

  // The cell format of a number in this column.
  std::uint16_t NumberXf(std::size_t column) const;
  const std::vector<std::string>& formats() const { return formats_; }

  static constexpr std::uint16_t kFirstCustomFormat = 164;

 private:
  std::vector<std::string> formats_;
  std::vector<std::uint16_t> columnXf_;
};

}  // namespace marlo::xls
