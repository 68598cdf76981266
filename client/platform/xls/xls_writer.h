// An Excel 97-2003 workbook (BIFF8 in an OLE compound file) of one sheet:
// a title row and the rows under it. Numbers are written as numbers, texts
// as Unicode strings, so Chinese text survives any code page.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace marlo::xls {

// An empty cell, a number or a UTF-8 text.
using Cell = std::variant<std::monostate, double, std::string>;

struct Sheet {
  std::string name = "Sheet1";
  std::vector<std::string> titles;         // first row; may be empty
  std::vector<std::vector<Cell>> rows;
};

// Writes the workbook; false with *error set when the file cannot be written
// or the sheet does not fit the format (65,536 rows, 256 columns).
bool WriteWorkbook(const std::string& path, const Sheet& sheet, std::string* error);

// The workbook's bytes, for callers that write elsewhere.
std::string WorkbookBytes(const Sheet& sheet);

}  // namespace marlo::xls
