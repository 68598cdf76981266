#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "client/platform/xls/xls_writer.h"
#include "xls_reader.h"

namespace marlo::xls {
namespace {

using test::Expected;
using test::ReadWorkbook;
using test::TempFolder;

// Cells as text, numbers to 15 significant digits: what survives a double.
std::string Show(const Cell& cell) {
  if (const auto* text = std::get_if<std::string>(&cell)) return "text:" + *text;
  if (const auto* number = std::get_if<double>(&cell)) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "number:%.15g", *number);
    return buffer;
  }
  return "empty";
}

// Cells that differ, each as position, expected and found; long texts are
// cut to their length and ends so a failure stays readable.
std::string Brief(const std::string& shown) {
  if (shown.size() <= 80) return shown;
  return shown.substr(0, 40) + "...(" + std::to_string(shown.size()) + " bytes)..." +
         shown.substr(shown.size() - 20);
}

std::vector<std::string> Differences(const std::vector<std::vector<Cell>>& expected,
                                     const std::vector<std::vector<Cell>>& found) {
  std::vector<std::string> out;
  if (expected.size() != found.size())
    out.push_back(std::to_string(expected.size()) + " rows expected, " + std::to_string(found.size()) + " found");
  for (std::size_t r = 0; r < std::min(expected.size(), found.size()); ++r) {
    if (expected[r].size() != found[r].size())
      out.push_back("row " + std::to_string(r) + ": " + std::to_string(found[r].size()) + " columns");
    for (std::size_t c = 0; c < std::min(expected[r].size(), found[r].size()); ++c)
      if (Show(expected[r][c]) != Show(found[r][c]))
        out.push_back(std::to_string(r) + "," + std::to_string(c) + " expected " + Brief(Show(expected[r][c])) +
                      " found " + Brief(Show(found[r][c])));
  }
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the sheet, reads it back and expects every cell unchanged.
void ExpectRoundTrip(const Sheet& sheet, const std::string& path) {
  std::string error;
  ASSERT_TRUE(WriteWorkbook(path, sheet, &error)) << error;
  const test::ReadBack back = ReadWorkbook(path);
  ASSERT_EQ(back.error, "");
  EXPECT_EQ(back.sheets, 1u);
  EXPECT_EQ(back.sheetName, sheet.name);
  EXPECT_EQ(back.codepage, 1200u);
  EXPECT_EQ(Differences(Expected(sheet), back.cells), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(path), WorkbookBytes(sheet));
}

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

Sheet Payments() {
  Sheet sheet;
  sheet.titles = {"手机号码", "缴费金额", "备注"};
  sheet.rows = {
      {13800138000.0, 50.0, std::string("成功")},
      {13912345678.0, -12.5, std::string("余额不足，请充值")},
      {std::string("0571-88886666"), 0.1, std::monostate{}},
      {std::monostate{}, 1e-9, std::string("")},
      {123456789012345.0, -0.000123456789012345, std::string("mixed 混合 text 😀")},
      {std::string("short row")},
  };
  return sheet;
}

TEST(XlsWriter, PaymentsSurviveFreeXl) {
  ExpectRoundTrip(Payments(), TempFolder() + "payments.xls");
}

// Sheets at the edges: nothing at all, titles only, rows without titles, a
// renamed sheet, and the full 256 columns.
TEST(XlsWriter, EdgeShapesSurviveFreeXl) {
  Sheet titlesOnly;
  titlesOnly.titles = {"a", "标题"};
  Sheet rowsOnly;
  rowsOnly.name = "导出记录";
  rowsOnly.rows = {{1.0, 2.0}, {std::string("x")}};
  Sheet wide;
  for (int c = 0; c < 256; ++c) wide.titles.push_back("列" + std::to_string(c));
  wide.rows.push_back(std::vector<Cell>(256, Cell(7.0)));
  const std::string folder = TempFolder();
  int n = 0;
  for (const Sheet& sheet : {Sheet{}, titlesOnly, rowsOnly, wide}) {
    SCOPED_TRACE(n);
    ExpectRoundTrip(sheet, folder + std::to_string(n++) + ".xls");
  }
}

// Texts around the 255-character mark and long enough that many cross into
// CONTINUE records, with one- and two-unit characters so the breaks fall at
// every kind of position; repeated texts are stored once. (FreeXL misreads a
// text spread over three or more records, so 4,111 characters, the most one
// CONTINUE record holds, is the longest checked here.)
TEST(XlsWriter, LongTextsSurviveFreeXl) {
  Sheet sheet;
  sheet.titles = {"text"};
  for (std::size_t length : {255, 256, 1000, 4111}) {
    sheet.rows.push_back({Repeat("a", length)});
    sheet.rows.push_back({Repeat("汉", length)});
    sheet.rows.push_back({Repeat("😀", length / 2) + "z"});
    sheet.rows.push_back({"odd" + Repeat("b字😀", length / 4)});
  }
  sheet.rows.push_back({Repeat("a", 255)});
  const std::string path = TempFolder() + "long.xls";
  ExpectRoundTrip(sheet, path);
  EXPECT_EQ(ReadWorkbook(path).sharedStrings, 17u);
}

// 5,000 rows of 10 columns span many sectors and more than one FAT sector;
// 65,536 rows of numbers (about 12 MB) need more FAT sectors than the
// header lists, so DIFAT sectors carry the rest.
TEST(XlsWriter, LargeSheetsSurviveFreeXl) {
  const std::string folder = TempFolder();
  for (std::size_t rows : {5000, 65535}) {
    SCOPED_TRACE(rows);
    Sheet sheet;
    for (int c = 0; c < 10; ++c) sheet.titles.push_back("列" + std::to_string(c));
    sheet.rows.assign(rows, std::vector<Cell>(10));
    for (std::size_t r = 0; r < rows; ++r)
      for (int c = 0; c < 10; ++c) {
        if (rows < 10000 && c % 3 == 0)
          sheet.rows[r][c] = "文本 " + std::to_string(r) + "/" + std::to_string(c);
        else
          sheet.rows[r][c] = static_cast<double>(r) * 10 + c + 0.25;
      }
    ExpectRoundTrip(sheet, folder + std::to_string(rows) + ".xls");
  }
  EXPECT_GT(ReadWorkbook(folder + "5000.xls").fatSectors, 1u);
  EXPECT_GT(ReadWorkbook(folder + "65535.xls").fatSectors, 109u);
}

// Infinity and NaN cannot be numbers in a cell; the row still comes through.
TEST(XlsWriter, NonFiniteNumbersDoNotSpoilTheRow) {
  Sheet sheet;
  sheet.rows = {{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                 std::string("after")}};
  std::string error;
  const std::string path = TempFolder() + "nan.xls";
  ASSERT_TRUE(WriteWorkbook(path, sheet, &error)) << error;
  const test::ReadBack back = ReadWorkbook(path);
  ASSERT_EQ(back.error, "");
  ASSERT_EQ(back.cells.size(), 1u);
  ASSERT_EQ(back.cells[0].size(), 3u);
  EXPECT_EQ(Show(back.cells[0][2]), "text:after");
}

struct Refusal {
  const char* what;
  Sheet sheet;
  const char* error;
};

std::vector<Refusal> Refusals() {
  Sheet tooManyRows;
  tooManyRows.titles = {"t"};
  tooManyRows.rows.resize(65536, {1.0});
  Sheet tooManyColumns;
  tooManyColumns.rows = {std::vector<Cell>(257, Cell(1.0))};
  Sheet tooLongText;
  tooLongText.rows = {{1.0}, {2.0, Repeat("字", 32768)}};
  Sheet badName;
  badName.name = "a/b";
  Sheet longName;
  longName.name = Repeat("名", 32);
  return {
      {"rows", tooManyRows, "The sheet has 65537 rows; an Excel 97-2003 workbook holds at most 65,536."},
      {"columns", tooManyColumns, "The sheet has 257 columns; an Excel 97-2003 workbook holds at most 256."},
      {"text", tooLongText, "A text longer than 32,767 characters does not fit a cell (row 2, column 2)."},
      {"name", badName, "The sheet name \"a/b\" may not contain : \\ / ? * [ ] nor start or end with '."},
      {"long name", longName, ""},
  };
}

// A sheet the format cannot hold is refused before anything is written, and
// the file already there stays as it was.
TEST(XlsWriter, RefusesWhatDoesNotFit) {
  const std::string path = TempFolder() + "kept.xls";
  std::string error;
  ASSERT_TRUE(WriteWorkbook(path, Payments(), &error)) << error;
  const std::string before = ReadFile(path);
  for (const Refusal& r : Refusals()) {
    SCOPED_TRACE(r.what);
    error.clear();
    EXPECT_FALSE(CheckSheet(r.sheet, nullptr));
    EXPECT_EQ(WorkbookBytes(r.sheet), "");
    EXPECT_FALSE(WriteWorkbook(path, r.sheet, &error));
    if (*r.error) EXPECT_EQ(error, r.error);
    else EXPECT_NE(error, "");
    EXPECT_EQ(ReadFile(path), before);
  }
}

// A path that cannot be written reports why, and leaves no temporary file.
TEST(XlsWriter, UnwritablePathsReportTheReason) {
  const std::string folder = TempFolder();
  std::filesystem::create_directory(folder + "a folder");
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {folder + "missing/x.xls", folder + "missing/x.xls: No such file or directory"},
      {folder + "a folder", folder + "a folder: Is a directory"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(WriteWorkbook(c.path, Payments(), &error));
    EXPECT_EQ(error, c.error);
  }
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 1u);  // only "a folder"
}

}  // namespace
}  // namespace marlo::xls
