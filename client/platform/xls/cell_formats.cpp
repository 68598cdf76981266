/*
 * Gives each column its cell format and stores each distinct format string once, so columns with
 * the same string share one format index.
 */
#include "client/platform/xls/cell_formats.h"

#include <algorithm>

#include "client/platform/xls/biff_record.h"

namespace marlo::xls {

CellFormats::CellFormats(const Sheet& sheet) {
  for (const std::string& format : sheet.numberFormats) {
    if (format.empty()) {
      columnXf_.push_back(kCellXf);
      continue;
    }
    auto found = std::find(formats_.begin(), formats_.end(), format);
    if (found == formats_.end()) found = formats_.insert(formats_.end(), format);
    // With kCellXf = 16, formats {"0.00", "", "0.00", "0"} give columns 17, 16, 17, 18.
    columnXf_.push_back(static_cast<std::uint16_t>(kCellXf + 1 + (found - formats_.begin())));
  }
}

std::uint16_t CellFormats::NumberXf(std::size_t column) const {
  // Columns past the list fall back to General.
  return column < columnXf_.size() ? columnXf_[column] : kCellXf;
}

}  // namespace marlo::xls
