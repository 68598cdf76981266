// The clerk's files: which paths are theirs, and the stock copies placed on
// the first start, never over the clerk's own.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_folder.h"
#include "updatekit/clerk_files.h"

namespace marlo::updatekit {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

TEST(ClerkFiles, WhichPathsAreTheClerks) {
  const struct {
    const char* path;
    bool clerks;
  } cases[] = {
      {"clidata.db", true},           {"clidata.db-wal", true},        {"CLIDATA.DB", true},
      {"clidata.db-journal", true},   {"CliSet.ini", true},            {"cliset.key", true},
      {"System.ini", true},           {"Report/PayMoney.rpt", true},   {"Receipts/20260601.pdf", true},
      {"Receipts/a/b.pdf", true},     {"CLI_GETJFRECORD.ini", true},   {"CLI_.ini", true},
      {"templates/clidata.db", false}, {"templates/PayMoney.rpt", false}, {"Report/logo.png", false},
      {"Receipts", false},            {"elp/System.ini", false},       {"elp/CLI_X.ini", false},
      {"CLI_X.ini.bak", false},       {"marlo", false},                {"DRJF.xml", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsClerkFile(c.path), c.clerks) << c.path;
}

TEST(ClerkFiles, StockCopiesArePlacedOnlyWhereTheClerkHasNone) {
  char pattern[] = "/tmp/clerk-files-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  WriteFile(dir + "/templates/clidata.db", "stock database");
  WriteFile(dir + "/templates/PayMoney.rpt", "stock design");

  // First start: both placed, the design in its folder.
  EXPECT_EQ(PlaceMissingClerkFiles(dir), "");
  EXPECT_EQ(ReadFile(dir + "/clidata.db"), "stock database");
  EXPECT_EQ(ReadFile(dir + "/Report/PayMoney.rpt"), "stock design");

  // Later starts, after a new version brought new stock copies: the clerk's stay.
  WriteFile(dir + "/clidata.db", "the clerk's rows");
  WriteFile(dir + "/Report/PayMoney.rpt", "the clerk's layout");
  WriteFile(dir + "/templates/clidata.db", "new stock database");
  WriteFile(dir + "/templates/PayMoney.rpt", "new stock design");
  EXPECT_EQ(PlaceMissingClerkFiles(dir), "");
  EXPECT_EQ(ReadFile(dir + "/clidata.db"), "the clerk's rows");
  EXPECT_EQ(ReadFile(dir + "/Report/PayMoney.rpt"), "the clerk's layout");

  // No stock copy: said, and nothing half made.
  fs::remove(dir + "/clidata.db");
  fs::remove(dir + "/templates/clidata.db");
  EXPECT_NE(PlaceMissingClerkFiles(dir).find(dir + "/clidata.db："), std::string::npos);
  EXPECT_FALSE(fs::exists(dir + "/clidata.db"));
  EXPECT_FALSE(fs::exists(dir + "/clidata.db.stock"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace marlo::updatekit
