// The local database's schema steps on real files: a clidata.db made by the
// release before the steps, with rows in every table, opened by this version
// keeps every row; steps run in order, all or none; a file of a later
// version is left as it is.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include "client/core/data/local_schema.h"
#include "client/core/data/pub_data.h"
#include "client/core/data/schema_steps.h"
#include "temp_dir.h"

namespace marlo {
namespace {

using test::TempDir;

// The tables as the release before the schema steps wrote them (local
// database, then sale journal), with a row in each; the journal's sale is one
// whose outcome is still unknown.
constexpr const char kReleaseFile[] =
    "CREATE TABLE IF NOT EXISTS tPhone_YYS1("
    " BeginNum INTEGER, EndNum INTEGER, ProveName TEXT, City TEXT, CardType TEXT, Code TEXT);"
    "CREATE INDEX IF NOT EXISTS tPhone_YYS1_BeginNum ON tPhone_YYS1(BeginNum);"
    "CREATE TABLE IF NOT EXISTS tTradeTrjn("
    " QD INTEGER, OrderID TEXT, PayAccount TEXT, MZ REAL, Type INTEGER,"
    " JFRQ TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')),"
    " QuitOrSlow INTEGER, Memo TEXT);"
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS tSaleJournal("
    " ID INTEGER PRIMARY KEY AUTOINCREMENT, Kind TEXT NOT NULL, AccountID INTEGER NOT NULL,"
    " SaleSeq INTEGER NOT NULL, Attempt INTEGER NOT NULL, Target TEXT NOT NULL, AmountFen INTEGER NOT NULL,"
    " SentAt TEXT NOT NULL, State INTEGER NOT NULL, ReturnCode INTEGER, Status INTEGER,"
    " RecordID INTEGER NOT NULL DEFAULT 0, ChargedFen INTEGER NOT NULL DEFAULT 0,"
    " BalanceFen INTEGER NOT NULL DEFAULT 0, CarrierType INTEGER, ResolvedAt TEXT);"
    "CREATE INDEX IF NOT EXISTS tSaleJournal_State ON tSaleJournal(State, AccountID);"
    "CREATE INDEX IF NOT EXISTS tSaleJournal_SentAt ON tSaleJournal(SentAt);"
    "INSERT INTO tPhone_YYS1 VALUES(1390519, 1390519, '江苏省', '常州市', '中国移动', '0519');"
    "INSERT INTO tTradeTrjn(QD, OrderID, PayAccount, MZ, Type, QuitOrSlow, Memo)"
    " VALUES(0, 'TB-20260601-1', '13905190000', 50, 1, 0, '已提交');"
    "INSERT INTO tSaleJournal(Kind, AccountID, SaleSeq, Attempt, Target, AmountFen, SentAt, State)"
    " VALUES('话费', 5, 101, 1, '13800138000', 5000, '2026-06-01 10:00:00', 1);";

// A connection of the test's own to the file.
class File {
 public:
  explicit File(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~File() { sqlite3_close(db_); }
  sqlite3* get() const { return db_; }
  bool exec(const char* sql) const { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The first column of the first row as text, "" when there is none.
  std::string value(const char* sql) const {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
        sqlite3_column_text(st, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
  }
  // Every row of every table, to compare before and after.
  std::string rows() const {
    return value("SELECT group_concat(r, '|') FROM (SELECT quote(BeginNum)||City AS r FROM tPhone_YYS1"
                 " UNION ALL SELECT OrderID||PayAccount||MZ||JFRQ FROM tTradeTrjn"
                 " UNION ALL SELECT ID||Target||AmountFen||State||SentAt FROM tSaleJournal)");
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(LocalSchema, ReleasedFileOpenedByThisVersionKeepsItsRows) {
  TempDir dir;
  const std::string path = dir.file("clidata.db");
  std::string before;
  {
    File release(path);
    ASSERT_TRUE(release.exec(kReleaseFile));
    ASSERT_EQ(release.value("PRAGMA user_version"), "0");
    before = release.rows();
  }
  for (int start = 0; start < 2; ++start) {  // the first open runs the steps, the second finds nothing to do
    SCOPED_TRACE(start);
    TdmPubData data;
    ASSERT_TRUE(data.create({std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml", path}, {}));
    ASSERT_TRUE(data.adcCliData.findRange("1390519"));
    EXPECT_EQ(data.adcCliData.findRange("1390519")->city, "常州市");
    EXPECT_EQ(data.adcCliData.hasTradeOrder("TB-20260601-1"), true);
    const std::vector<JournalEntry> unknown = data.journal.unknown(5);
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].target, "13800138000");
  }
  File now(path);
  EXPECT_EQ(now.value("PRAGMA user_version"), std::to_string(LocalDatabaseSteps().size()));
  EXPECT_EQ(now.rows(), before);
}

TEST(LocalSchema, StepsRunInOrderAllOrNone) {
  constexpr const char* kRelease[] = {kReleaseFile};
  constexpr const char* kNext[] = {kReleaseFile, "ALTER TABLE tSaleJournal ADD COLUMN Note TEXT NOT NULL DEFAULT '-'",
                                   "CREATE TABLE tNew(a); INSERT INTO tNew SELECT Note FROM tSaleJournal"};
  constexpr const char* kBroken[] = {kReleaseFile, "CREATE TABLE tNew(a)", "ALTER TABLE tNone ADD COLUMN b"};
  const struct Case {
    const char* name;
    SchemaSteps steps;
    int fileVersion;  // before
    bool ok;
    int version;      // after
    const char* newTable;
  } cases[] = {
      {"next version adds a column and a table", kNext, 1, true, 3, "-"},
      {"a failing step changes nothing", kBroken, 1, false, 1, ""},
      {"a file of a later version is left alone", kRelease, 7, true, 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    File file(dir.file("clidata.db"));
    ASSERT_TRUE(file.exec(kReleaseFile));
    ASSERT_TRUE(file.exec(("PRAGMA user_version = " + std::to_string(c.fileVersion)).c_str()));
    const std::string before = file.rows();
    std::string error;
    EXPECT_EQ(MigrateSchema(file.get(), c.steps, &error), c.ok) << error;
    if (!c.ok) {
      EXPECT_EQ(error.rfind("schema step 3: no such table: tNone", 0), 0u) << error;
    }
    EXPECT_EQ(SchemaVersion(file.get()), c.version);
    EXPECT_EQ(file.rows(), before);
    EXPECT_EQ(file.value("SELECT a FROM tNew"), c.newTable);
  }
}

}  // namespace
}  // namespace marlo
