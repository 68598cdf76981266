// The workbook globals substream: window, fonts, formats, the one sheet's
// entry and the shared strings, followed by the sheet it points at.
#pragma once

#include <string>
#include <string_view>

#include "client/platform/xls/cell_formats.h"
#include "client/platform/xls/shared_strings.h"

namespace marlo::xls {

// The whole workbook stream: globals, then `sheetSubstream`, whose position
// the sheet entry records.
std::string WorkbookStream(std::u16string_view sheetName, const CellFormats& formats, const SharedStrings& strings,
                           std::string_view sheetSubstream);

}  // namespace marlo::xls
