/*
 * Reads a written .xls back for the writer tests, mostly through FreeXL. ReadWorkbook opens a file
 * and collects counts from its header along with the first sheet's cells, and Expected builds the
 * cells a sheet should read back as, so the two can be compared. NumberFormatAt instead walks the
 * raw records to find which number format a cell uses, and TempFolder gives each test a fresh
 * directory.
 */
#include "xls_reader.h"

#include <freexl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <map>

namespace marlo::xls::test {
namespace {

Cell ReadCell(const void* handle, unsigned row, unsigned short col) {
  FreeXL_CellValue value;
  // An unreadable cell becomes a marker text, so the comparison reports it instead of stopping.
  if (freexl_get_cell_value(handle, row, col, &value) != FREEXL_OK) return std::string("<unreadable>");
  switch (value.type) {
    // Integers are widened to double so they compare equal to the numbers the sheet was built
    // with.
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
  // Any info FreeXL cannot give reads as 0.
  return freexl_get_info(handle, what, &value) == FREEXL_OK ? value : 0;
}

}  // namespace

std::string NumberFormatAt(const std::string& path, unsigned row, unsigned col) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reads a little-endian 16-bit value, giving 0 instead of reading past the end of the file.
  const auto u16 = [&](std::size_t at) {
    return at + 2 <= bytes.size() ? static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) |
                                                          static_cast<unsigned char>(bytes[at + 1]) << 8)
                                  : 0u;
  };
  std::map<unsigned, std::string> formats{{0, "General"}};
  std::vector<unsigned> xfFormats;
  int cellXf = -1;
  // Each record from byte 512 onward is read as a type, a length and that many data bytes, with
  // the next record right after the data.
  for (std::size_t at = 512; at + 4 <= bytes.size();) {
    const unsigned type = u16(at), length = u16(at + 2);
    const std::size_t data = at + 4;
    if (type == 0 && length == 0) break;  // the padding after the stream
    if (type == 0x041E) {                 // FORMAT: index, length, flags, UTF-16 text
      std::string text;
      // Only the low byte of each UTF-16 unit is kept, which reads ASCII format codes correctly.
      for (unsigned i = 0; i < u16(data + 2); ++i) text += static_cast<char>(u16(data + 5 + 2 * i));
      formats[u16(data)] = text;
    } else if (type == 0x00E0) {  // XF: font, format, ...
      // XF records are indexed by their order, so a cell's XF index picks its format number from
      // this list.
      xfFormats.push_back(u16(data + 2));
    } else if (type == 0x0203 && u16(data) == row && u16(data + 2) == col) {  // NUMBER
      cellXf = static_cast<int>(u16(data + 4));
    }
    at = data + length;
  }
  // No matching NUMBER record, or an XF index beyond the records seen, gives an empty result. A
  // format index with no FORMAT record shows as <format n>.
  if (cellXf < 0 || static_cast<std::size_t>(cellXf) >= xfFormats.size()) return {};
  const auto found = formats.find(xfFormats[static_cast<std::size_t>(cellXf)]);
  return found == formats.end() ? "<format " + std::to_string(xfFormats[static_cast<std::size_t>(cellXf)]) + ">"
                                : found->second;
}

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
    // Every cell within the sheet's dimensions is read, so gaps come back as empty cells.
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
    // Every row, the title row first, is padded to the sheet's column count, and empty texts
    // become empty cells to match how they read back.
    row.resize(SheetColumns(sheet));
    for (Cell& cell : row)
      if (const auto* text = std::get_if<std::string>(&cell); text && text->empty()) cell = std::monostate{};
  }
  return rows;
}

std::string TempFolder() {
  std::string pattern = ::testing::TempDir() + "xls_writer_XXXXXX";
  // On failure the test is marked failed, but the unchanged pattern is still returned.
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
  return pattern + "/";
}

}  // namespace marlo::xls::test
