#include "client/core/data/local_schema.h"

namespace marlo {
namespace {

// A new version adds a step at the end and never changes one released. The
// first is the file as releases before the steps made it: their files are at
// version 0 and the step finds its tables there.
constexpr const char* kSteps[] = {
    "CREATE TABLE IF NOT EXISTS tPhone_YYS1("
    " BeginNum INTEGER, EndNum INTEGER, ProveName TEXT, City TEXT, CardType TEXT, Code TEXT);"
    "CREATE INDEX IF NOT EXISTS tPhone_YYS1_BeginNum ON tPhone_YYS1(BeginNum);"
    "CREATE TABLE IF NOT EXISTS tTradeTrjn("
    " QD INTEGER, OrderID TEXT, PayAccount TEXT, MZ REAL, Type INTEGER,"
    " JFRQ TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')),"
    " QuitOrSlow INTEGER, Memo TEXT);"
    "CREATE TABLE IF NOT EXISTS tSaleJournal("
    " ID INTEGER PRIMARY KEY AUTOINCREMENT, Kind TEXT NOT NULL, AccountID INTEGER NOT NULL,"
    " SaleSeq INTEGER NOT NULL, Attempt INTEGER NOT NULL, Target TEXT NOT NULL, AmountFen INTEGER NOT NULL,"
    " SentAt TEXT NOT NULL, State INTEGER NOT NULL, ReturnCode INTEGER, Status INTEGER,"
    " RecordID INTEGER NOT NULL DEFAULT 0, ChargedFen INTEGER NOT NULL DEFAULT 0,"
    " BalanceFen INTEGER NOT NULL DEFAULT 0, CarrierType INTEGER, ResolvedAt TEXT);"
    "CREATE INDEX IF NOT EXISTS tSaleJournal_State ON tSaleJournal(State, AccountID);"
    "CREATE INDEX IF NOT EXISTS tSaleJournal_SentAt ON tSaleJournal(SentAt);",
};

}  // namespace

SchemaSteps LocalDatabaseSteps() { return kSteps; }

}  // namespace marlo
