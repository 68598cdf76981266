// Reads a written workbook back with FreeXL, an independent reader, into the
// writer's own cell type so tests compare like with like.
#pragma once

#include <string>
#include <vector>

#include "client/platform/xls/xls_writer.h"

namespace marlo::xls::test {

struct ReadBack {
  std::string error;  // FreeXL's failure, empty when the file was read
  std::string sheetName;
  unsigned sheets = 0;
  unsigned codepage = 0;
  unsigned sharedStrings = 0;
  unsigned fatSectors = 0;
  std::vector<std::vector<Cell>> cells;  // every row and column of the extent
};

ReadBack ReadWorkbook(const std::string& path);

// The sheet as the reader should see it: titles as the first row, every row
// as wide as the widest, empty texts as empty cells.
std::vector<std::vector<Cell>> Expected(const Sheet& sheet);

// The number format the number cell at row, col shows with: "General", the
// text of a format the workbook defines, or empty when there is no number
// cell there. Walks the records of the workbook stream, which this writer
// puts in one run of sectors right after the container's header.
std::string NumberFormatAt(const std::string& path, unsigned row, unsigned col);

// A fresh directory for one test's files.
std::string TempFolder();

}  // namespace marlo::xls::test
