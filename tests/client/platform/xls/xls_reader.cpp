#include "xls_reader.h"

#include <freexl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace marlo::xls::test {
namespace {

Cell ReadCell(const void* handle, unsigned row, unsigned short col) {
  FreeXL_CellValue value;
  if (freexl_get_cell_value(handle, row, col, &value) != FREEXL_OK) return std::string("<unreadable>");
  switch (value.type) {
    case FREEXL_CELL_INT: return static_cast<double>(value.value.int_value);
    case FREEXL_CELL_DOUBLE: return value.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return std::string(value.value.text_value);
    case FREEXL_CELL_NULL: return std::monostate{};
    default: return std::string("<type " + std::to_string(value.type) + ">");
  }
}

unsigned Info(const void* handle, unsigned short what) {
  unsigned value = 0;
  return freexl_get_info(handle, what, &value) == FREEXL_OK ? value : 0;
}

}  // namespace

ReadBack ReadWorkbook(const std::string& path) {
  ReadBack back;
  const void* handle = nullptr;
  if (const int rc = freexl_open(path.c_str(), &handle); rc != FREEXL_OK) {
    back.error = "freexl_open: " + std::to_string(rc);
    return back;
  }
  back.sheets = Info(handle, FREEXL_BIFF_SHEET_COUNT);
  back.codepage = Info(handle, FREEXL_BIFF_CODEPAGE);
  back.sharedStrings = Info(handle, FREEXL_BIFF_STRING_COUNT);
  back.fatSectors = Info(handle, FREEXL_CFBF_FAT_COUNT);
  const char* name = nullptr;
  unsigned rows = 0;
  unsigned short cols = 0;
  if (freexl_get_worksheet_name(handle, 0, &name) != FREEXL_OK ||
      freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
      freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
    back.error = "cannot open the first sheet";
  } else {
    back.sheetName = name;
    back.cells.assign(rows, std::vector<Cell>(cols));
    for (unsigned r = 0; r < rows; ++r)
      for (unsigned short c = 0; c < cols; ++c) back.cells[r][c] = ReadCell(handle, r, c);
  }
  freexl_close(handle);
  return back;
}

std::vector<std::vector<Cell>> Expected(const Sheet& sheet) {
  std::vector<std::vector<Cell>> rows;
  if (!sheet.titles.empty()) rows.emplace_back(sheet.titles.begin(), sheet.titles.end());
  rows.insert(rows.end(), sheet.rows.begin(), sheet.rows.end());
  for (auto& row : rows) {
    row.resize(SheetColumns(sheet));
    for (Cell& cell : row)
      if (const auto* text = std::get_if<std::string>(&cell); text && text->empty()) cell = std::monostate{};
  }
  return rows;
}

std::string TempFolder() {
  std::string pattern = ::testing::TempDir() + "xls_writer_XXXXXX";
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
  return pattern + "/";
}

}  // namespace marlo::xls::test
