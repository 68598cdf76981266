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

// A fresh directory for one test's files.
std::string TempFolder();

}  // namespace marlo::xls::test
