// An Excel 97-2003 workbook (BIFF8 in an OLE compound file) of one sheet:
// a title row and the rows under it. Numbers are written as numbers, texts
// as Unicode strings, so Chinese text survives any code page.
#pragma once

#include <cstddef>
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
  // Per column, the number format its number cells show with ("0.00");
  // empty or missing: General. The cells stay numbers.
  std::vector<std::string> numberFormats;
};

// Writes the workbook; false with *error set when the file cannot be written
// ("<path>: <system reason>") or the sheet does not fit the format (see
// CheckSheet). The file is written beside `path` and renamed over it, so a
// failure leaves whatever was there before. Empty texts are written as empty
// cells; infinity and NaN, which no number cell holds, as the error #NUM!.
bool WriteWorkbook(const std::string& path, const Sheet& sheet, std::string* error);

// The workbook's bytes, for callers that write elsewhere; empty when
// CheckSheet refuses the sheet.
std::string WorkbookBytes(const Sheet& sheet);

// Whether the sheet fits the format: at most 65,536 rows including the title
// row, 256 columns, 32,767 characters a text, and a sheet name Excel accepts
// (1 to 31 characters, none of : \ / ? * [ ]), number formats of at most 255
// characters and at most 200 of them. False with *error naming the
// first problem.
bool CheckSheet(const Sheet& sheet, std::string* error);

// Rows the sheet takes (the title row, when there are titles, and the rows)
// and columns (the widest of the titles and the rows).
std::size_t SheetRows(const Sheet& sheet);
std::size_t SheetColumns(const Sheet& sheet);

}  // namespace marlo::xls
