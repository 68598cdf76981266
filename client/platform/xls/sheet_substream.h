// The worksheet substream: column widths, extent, window and the cells.
#pragma once

#include <string>

#include "client/platform/xls/cell_formats.h"
#include "client/platform/xls/shared_strings.h"
#include "client/platform/xls/xls_writer.h"

namespace marlo::xls {

// The titles take row 0 when there are any, the rows follow. Texts go into
// `strings`; empty texts and empty cells write nothing. The sheet must have
// passed CheckSheet. Numbers take their column's cell format.
std::string SheetSubstream(const Sheet& sheet, const CellFormats& formats, SharedStrings& strings);

}  // namespace marlo::xls
