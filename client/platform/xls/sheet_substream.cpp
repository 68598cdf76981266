#include "client/platform/xls/sheet_substream.h"

#include <algorithm>
#include <cmath>
#include <charconv>

#include "client/platform/xls/biff_record.h"
#include "client/platform/xls/byte_writer.h"
#include "client/platform/xls/utf16.h"

namespace marlo::xls {
namespace {

// Column widths in characters: wide enough for the widest value (so an
// 11-digit phone number is not shown in exponent form), within limits.
constexpr std::size_t kMinWidth = 10;
constexpr std::size_t kMaxWidth = 60;

std::size_t TextWidth(const std::string& utf8) {
  std::size_t width = 0;
  for (char16_t unit : Utf8ToUtf16(utf8)) width += unit >= 0x1100 ? 2 : 1;  // CJK is double
  return width;
}

std::size_t CellWidth(const Cell& cell) {
  if (const auto* text = std::get_if<std::string>(&cell)) return TextWidth(*text);
  if (const auto* number = std::get_if<double>(&cell)) {
    char buffer[32];  // the shortest form that reads back the same
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *number);
    return ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0;
  }
  return 0;
}

std::vector<std::size_t> ColumnWidths(const Sheet& sheet) {
  std::vector<std::size_t> widths(SheetColumns(sheet), kMinWidth);
  auto widen = [&widths](std::size_t col, std::size_t chars) {
    widths[col] = std::clamp(chars + 2, widths[col], kMaxWidth);
  };
  for (std::size_t c = 0; c < sheet.titles.size(); ++c) widen(c, TextWidth(sheet.titles[c]));
  for (const auto& row : sheet.rows)
    for (std::size_t c = 0; c < row.size(); ++c) widen(c, CellWidth(row[c]));
  return widths;
}

void PutColumnInfo(std::string& out, const std::vector<std::size_t>& widths) {
  for (std::size_t c = 0; c < widths.size(); ++c) {
    std::string data;
    Put16(data, static_cast<std::uint16_t>(c));
    Put16(data, static_cast<std::uint16_t>(c));
    Put16(data, static_cast<std::uint16_t>(widths[c] * 256));
    Put16(data, kCellXf);
    Put16(data, 0);  // visible, no outline
    Put16(data, 0);
    PutRecord(out, 0x007D, data);
  }
}

void PutDimensions(std::string& out, std::size_t rows, std::size_t columns) {
  std::string data;
  Put32(data, 0);
  Put32(data, static_cast<std::uint32_t>(rows));  // one past the last
  Put16(data, 0);
  Put16(data, static_cast<std::uint16_t>(columns));
  Put16(data, 0);
  PutRecord(out, 0x0200, data);
}

void PutWindow2(std::string& out) {
  std::string data;
  Put16(data, 0x06B6);  // grid, headers, zeros, outline; selected and shown
  Put16(data, 0);       // top row
  Put16(data, 0);       // left column
  Put32(data, 64);      // grid line colour: automatic
  Put16(data, 0);       // zoom in page break preview: default
  Put16(data, 0);       // zoom in normal view: default
  Put32(data, 0);
  PutRecord(out, 0x023E, data);
}

// Row, column and format: how every cell record starts.
std::string CellHeader(std::size_t row, std::size_t col, std::uint16_t xf = kCellXf) {
  std::string data;
  Put16(data, static_cast<std::uint16_t>(row));
  Put16(data, static_cast<std::uint16_t>(col));
  Put16(data, xf);
  return data;
}

void PutText(std::string& out, std::size_t row, std::size_t col, const std::string& text,
             SharedStrings& strings) {
  if (text.empty()) return;
  std::string data = CellHeader(row, col);
  Put32(data, strings.Add(text));
  PutRecord(out, 0x00FD, data);
}

// Infinity and NaN have no place in a number cell; they become #NUM!.
void PutNumber(std::string& out, std::size_t row, std::size_t col, double number, std::uint16_t xf) {
  std::string data = CellHeader(row, col, xf);
  if (std::isfinite(number)) {
    PutDouble(data, number);
    PutRecord(out, 0x0203, data);
  } else {
    Put8(data, 0x24);  // #NUM!
    Put8(data, 1);     // an error, not a boolean
    PutRecord(out, 0x0205, data);
  }
}

void PutCell(std::string& out, std::size_t row, std::size_t col, const Cell& cell, const CellFormats& formats,
             SharedStrings& strings) {
  if (const auto* text = std::get_if<std::string>(&cell))
    PutText(out, row, col, *text, strings);
  else if (const auto* number = std::get_if<double>(&cell))
    PutNumber(out, row, col, *number, formats.NumberXf(col));
}

}  // namespace

std::string SheetSubstream(const Sheet& sheet, const CellFormats& formats, SharedStrings& strings) {
  std::string out;
  PutBof(out, kSheetSubstream);
  PutColumnInfo(out, ColumnWidths(sheet));
  PutDimensions(out, SheetRows(sheet), SheetColumns(sheet));
  PutWindow2(out);
  std::size_t row = 0;
  if (!sheet.titles.empty()) {
    for (std::size_t c = 0; c < sheet.titles.size(); ++c) PutText(out, row, c, sheet.titles[c], strings);
    ++row;
  }
  for (const auto& cells : sheet.rows) {
    for (std::size_t c = 0; c < cells.size(); ++c) PutCell(out, row, c, cells[c], formats, strings);
    ++row;
  }
  PutEof(out);
  return out;
}

}  // namespace marlo::xls
