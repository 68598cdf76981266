/*
 * Checks a Sheet against the limits of the workbook format and builds its bytes. CheckSheet tests
 * the row and column counts first, then the sheet name, the number formats and the texts, and it
 * stops at the first failure. Once the sheet passes, WorkbookBytes builds the sheet substream,
 * which fills SharedStrings. It then builds the globals that carry those strings, puts the sheet
 * after them and wraps the whole stream with CompoundFile. WriteWorkbook runs the check with an
 * error target before it hands the bytes to ReplaceFile.
 */
#include "client/platform/xls/xls_writer.h"

#include <algorithm>

#include "client/platform/xls/cell_formats.h"
#include "client/platform/xls/compound_file.h"
#include "common/replace_file.h"
#include "client/platform/xls/shared_strings.h"
#include "client/platform/xls/sheet_substream.h"
#include "client/platform/xls/utf16.h"
#include "client/platform/xls/workbook_globals.h"

namespace marlo::xls {
namespace {

constexpr std::size_t kMaxRows = 65536;
constexpr std::size_t kMaxColumns = 256;
constexpr std::size_t kMaxText = 32767;
constexpr std::size_t kMaxSheetName = 31;
constexpr std::size_t kMaxFormatText = 255;
constexpr std::size_t kMaxFormats = 200;

// Lets every check report through one optional target. The message is dropped when error is null,
// and the false result lets a caller write `return Refuse(...)`.
bool Refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool SheetNameFits(const std::string& name, std::string* error) {
  // Counts UTF-16 units, not bytes, so a Chinese name of 31 characters fits even though it takes
  // 93 UTF-8 bytes.
  const std::u16string units = Utf8ToUtf16(name);
  if (units.empty() || units.size() > kMaxSheetName)
    return Refuse(error, "The sheet name \"" + name + "\" must have 1 to 31 characters.");
  // All the forbidden characters are ASCII, so no byte of a multi-byte sequence can match them.
  // The name is not empty here, because an empty name has no units and was refused above.
  if (name.find_first_of(":\\/?*[]") != std::string::npos || name.front() == '\'' ||
      name.back() == '\'')
    return Refuse(error, "The sheet name \"" + name +
                             "\" may not contain : \\ / ? * [ ] nor start or end with '.");
  return true;
}

// UTF-8 never has fewer bytes than UTF-16 has units, so only long texts need
// converting to be measured.
bool TextFits(const std::string& text) {
  // Only a text over 32,767 bytes gets converted. For example, 39,000 bytes of three-byte
  // characters make 13,000 units, which fits.
  return text.size() <= kMaxText || Utf8ToUtf16(text).size() <= kMaxText;
}

std::string Position(std::size_t row, std::size_t col) {
  // Converts to one-based numbers for the message: row 0, column 2 becomes "row 1, column 3".
  return "row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1);
}

bool FormatsFit(const Sheet& sheet, std::string* error) {
  if (sheet.numberFormats.size() > kMaxFormats)
    return Refuse(error, "At most 200 number formats fit the workbook.");
  for (const std::string& format : sheet.numberFormats)
    if (Utf8ToUtf16(format).size() > kMaxFormatText)
      return Refuse(error, "The number format \"" + format + "\" is longer than 255 characters.");
  return true;
}

bool TextsFit(const Sheet& sheet, std::string* error) {
  const std::string tooLong = "A text longer than 32,767 characters does not fit a cell (";
  for (std::size_t c = 0; c < sheet.titles.size(); ++c)
    if (!TextFits(sheet.titles[c])) return Refuse(error, tooLong + "title of column " + std::to_string(c + 1) + ").");
  // Message rows count the title row, so with titles the first data row is reported as row 2.
  const std::size_t first = sheet.titles.empty() ? 0 : 1;
  for (std::size_t r = 0; r < sheet.rows.size(); ++r)
    for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
      // Only texts are measured. Numbers and empty cells have no length limit.
      const auto* text = std::get_if<std::string>(&sheet.rows[r][c]);
      if (text && !TextFits(*text)) return Refuse(error, tooLong + Position(first + r, c) + ").");
    }
  return true;
}

}  // namespace

std::size_t SheetRows(const Sheet& sheet) {
  return sheet.rows.size() + (sheet.titles.empty() ? 0 : 1);
}

std::size_t SheetColumns(const Sheet& sheet) {
  std::size_t columns = sheet.titles.size();
  for (const auto& row : sheet.rows) columns = std::max(columns, row.size());
  return columns;
}

bool CheckSheet(const Sheet& sheet, std::string* error) {
  // The title row counts toward the limit. With titles, 65,536 data rows make 65,537 rows, and the
  // sheet is refused.
  if (SheetRows(sheet) > kMaxRows)
    return Refuse(error, "The sheet has " + std::to_string(SheetRows(sheet)) +
                             " rows; an Excel 97-2003 workbook holds at most 65,536.");
  if (SheetColumns(sheet) > kMaxColumns)
    return Refuse(error, "The sheet has " + std::to_string(SheetColumns(sheet)) +
                             " columns; an Excel 97-2003 workbook holds at most 256.");
  // The && chain stops at the first failing check, so *error names only the first problem.
  return SheetNameFits(sheet.name, error) && FormatsFit(sheet, error) && TextsFit(sheet, error);
}

std::string WorkbookBytes(const Sheet& sheet) {
  // The check is repeated here for callers that use this function alone. Its message is dropped,
  // and the result is empty.
  if (!CheckSheet(sheet, nullptr)) return {};
  SharedStrings strings;
  const CellFormats formats(sheet);
  // Built before the globals: this call fills `strings`, which the globals then write, and its
  // bytes are appended after the globals.
  const std::string cells = SheetSubstream(sheet, formats, strings);
  return CompoundFile(WorkbookStream(Utf8ToUtf16(sheet.name), formats, strings, cells));
}

bool WriteWorkbook(const std::string& path, const Sheet& sheet, std::string* error) {
  // Checked here first so the caller gets the reason, because WorkbookBytes can only return empty
  // bytes.
  if (!CheckSheet(sheet, error)) return false;
  return ReplaceFile(path, WorkbookBytes(sheet), error);
}

}  // namespace marlo::xls
