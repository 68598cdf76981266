// The guard in front of clients' SQL texts, without a server: the dialect
// translation and what it refuses, the INSERT reader, and the authorizer on
// a small database of two accounts' records and a table of secrets.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "server/guard/guarded_query.h"
#include "server/guard/insert_statement.h"
#include "server/guard/sql_text.h"
#include "server/guard/sql_tokens.h"

namespace marlo::topupd {
namespace {

// A client text and what translation must turn it into.
struct TranslationCase {
  const char* text;
  const char* sql;  // nullptr: refused
};

TEST(GuardText, ConditionsInBothDialectsAndWhatIsRefused) {
  const TranslationCase cases[] = {
      // What the record windows build, in both dialects.
      {" JFRQ >= #2024-05-01# and JFRQ <= #2024-05-31 23:59:59# and tJMYH_MainID=8",
       " JFRQ >= '2024-05-01' and JFRQ <= '2024-05-31 23:59:59' and tJMYH_MainID=8"},
      {" JFRQ >= '2024-05-01' and JFRQ <= '2024-05-31 23:59:59'",
       " JFRQ >= '2024-05-01' and JFRQ <= '2024-05-31 23:59:59'"},
      {" State = 0  and  PhoneKind=0 and IsJP=False and tJMYH_MainID=8",
       " State = 0  and  PhoneKind=0 and IsJP=0 and tJMYH_MainID=8"},
      {"IsActive=True", "IsActive=1"},
      {"#2024-5-1#", "'2024-05-01'"},
      {"#2024/05/01 8:05#", "'2024-05-01 08:05:00'"},
      {" and AddTelNum like '139*'", " and AddTelNum like '139%'"},
      {"PhoneNum like '139________'", "PhoneNum like '139________'"},
      {"XM = 'O''Brien' and Memo = '*'", "XM = 'O''Brien' and Memo = '*'"},
      {"CusName like '张%'", "CusName like '张%'"},
      {"", ""},
      // Refused.
      {"1=1) OR (1=1", nullptr},
      {"1=1 --", nullptr},
      {"1=1 /* x */", nullptr},
      {"1=1; DELETE FROM tJFRecord", nullptr},
      {"MainID IN (SELECT MainID FROM tJMYH)", nullptr},
      {"1=1 UNION SELECT * FROM tJMYH", nullptr},
      {"MainID IN (VALUES(1))", nullptr},
      {"tJMYH_MainID = ?1", nullptr},
      {"tJMYH_MainID = :a", nullptr},
      {"main.tJFRecord.MainID = 1", nullptr},
      {"sqlite_version() = 1", nullptr},
      {"\"main\".x = 1", nullptr},
      {"XM = 'open", nullptr},
      {"JFRQ >= #2024-13-45#", nullptr},
      {"JFRQ >= #2024-05-01", nullptr},
      {"XM = 'a\x01'", nullptr},
      {"DROP TABLE tJFRecord", nullptr},
      {"1 = 1 {", nullptr},
  };
  for (const TranslationCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Condition rules with an empty second member: no table predicate is given.
    const SqlText t = TranslateClientSql(c.text, {SqlTextKind::Condition, {}});
    if (c.sql == nullptr) {
      EXPECT_FALSE(t.ok) << t.sql;
      // A refused condition must always carry a reason.
      EXPECT_FALSE(t.reason.empty());
    } else {
      ASSERT_TRUE(t.ok) << t.reason;
      EXPECT_EQ(t.sql, c.sql);
    }
  }
}

// The limit is inclusive: padding with spaces to exactly kMaxClientSqlBytes still translates, and
// one more byte is refused.
TEST(GuardText, LongestTextAndOneByteMore) {
  std::string text = "MainID = 1";
  text.resize(kMaxClientSqlBytes, ' ');
  EXPECT_TRUE(TranslateClientSql(text, {SqlTextKind::Condition, {}}).ok);
  text.push_back(' ');
  EXPECT_FALSE(TranslateClientSql(text, {SqlTextKind::Condition, {}}).ok);
}

TEST(GuardText, StatementsStartWithSelectAndNameOnlyOpenTables) {
  // The predicate returns true for tJMYH, and both texts naming it are refused, including the
  // bracketed lower-case spelling. So it picks out a table a statement may not name.
  const SqlTextRules rules{SqlTextKind::Select,
                           [](std::string_view name) { return SameName(name, "tJMYH"); }};
  const TranslationCase cases[] = {
      {"select * from tYYS where IsActive=True", "select * from tYYS where IsActive=1"},
      {"SELECT MainID,YYSName  FROM tYYS Where IsActive=1;",
       "SELECT MainID,YYSName  FROM tYYS Where IsActive=1"},
      {"select *,GoodSail*Num as KCMoney from vJMYH_Good  where IsActive=1  union all "
       "select *,GoodSail*Num as KCMoney from vJMYH_Good  where IsGoodPub=True",
       "select *,GoodSail*Num as KCMoney from vJMYH_Good  where IsActive=1  union all "
       "select *,GoodSail*Num as KCMoney from vJMYH_Good  where IsGoodPub=1"},
      {"select * from tBank where MainID in (select MainID from tBank)",
       "select * from tBank where MainID in (select MainID from tBank)"},
      {"select * from tJMYH", nullptr},
      {"select * from [tjmyh]", nullptr},
      {"select * from tYYS; drop table tBank", nullptr},
      {"select * from tYYS;;", nullptr},
      {"with x as (select 1) select * from x", nullptr},
      {"update tYYS set IsActive = 0", nullptr},
      {"drop table tBank", nullptr},
      {"  ", nullptr},
  };
  for (const TranslationCase& c : cases) {
    SCOPED_TRACE(c.text);
    const SqlText t = TranslateClientSql(c.text, rules);
    // Unlike the condition cases, a refused statement's reason is not checked.
    if (c.sql == nullptr) {
      EXPECT_FALSE(t.ok) << t.sql;
    } else {
      ASSERT_TRUE(t.ok) << t.reason;
      EXPECT_EQ(t.sql, c.sql);
    }
  }
}

TEST(GuardInsert, TheSideServiceStatementsAndWhatIsNoInsert) {
  // Passing nullptr asks for no reason. A #...# literal comes back as a Date with the hashes
  // dropped, and 12.5 and 8 come back as Numbers.
  const auto parcel = ParseInsert(
      "insert into tKJSLRecord(DH,JJRXM,JJRDW,FYHJ,SJSJ,tJMYH_MainID) values('SF1','张三','',"
      "12.5,#2024-05-01 09:30:00#,8)",
      nullptr);
  ASSERT_TRUE(parcel);
  EXPECT_EQ(parcel->table, "tKJSLRecord");
  ASSERT_EQ(parcel->values.size(), 6u);
  EXPECT_EQ(parcel->values[1].text, "张三");
  EXPECT_EQ(parcel->values[2].text, "");
  EXPECT_EQ(parcel->values[3].kind, InsertLiteral::Kind::Number);
  EXPECT_DOUBLE_EQ(parcel->values[3].number, 12.5);
  EXPECT_EQ(parcel->values[4].kind, InsertLiteral::Kind::Date);
  EXPECT_EQ(parcel->values[4].text, "2024-05-01 09:30:00");
  EXPECT_DOUBLE_EQ(parcel->values[5].number, 8);

  // The doubled quote is read as one quote. A trailing semicolon and a negative number are
  // accepted.
  const auto quoted = ParseInsert("INSERT INTO tLEDGG(NR, ZS) VALUES('It''s', -3);", nullptr);
  ASSERT_TRUE(quoted);
  EXPECT_EQ(quoted->values[0].text, "It's");
  EXPECT_DOUBLE_EQ(quoted->values[1].number, -3);

  // Each of these is refused and must fill in why: a second statement, a subquery or function call
  // as a value, fewer values than columns, a SELECT source, a schema-qualified table, a comment,
  // and a non-INSERT or empty text.
  for (const char* text : {
           "insert into tKDZJ(LXR) values('a'); drop table tJMYH",
           "insert into tKDZJ(LXR) values((select PW from tJMYH))",
           "insert into tKDZJ(LXR) values(abs(1))",
           "insert into tKDZJ(LXR, BZ) values('a')",
           "insert into tKDZJ select * from tKDZJ",
           "insert into main.tKDZJ(LXR) values('a')",
           "insert into tKDZJ(LXR) values('a') -- x",
           "update tKDZJ set LXR = 'a'",
           "",
       }) {
    SCOPED_TRACE(text);
    std::string why;
    EXPECT_FALSE(ParseInsert(text, &why));
    EXPECT_FALSE(why.empty());
  }
}

// The client's 1023 bytes are GBK; the same Chinese text is longer in UTF-8.
TEST(GuardInsert, ChineseStatementsWithinTheClientsLimit) {
  std::string nr;
  for (int i = 0; i < 400; ++i) nr += "广";  // 800 bytes in GBK, 1200 in UTF-8
  // One copy is 1200 UTF-8 bytes, over 1023, yet it is accepted, so the length is counted as the
  // client's GBK. Two copies are 1600 GBK bytes and are refused.
  EXPECT_TRUE(ParseInsert("insert into tLEDGG(NR) values('" + nr + "')", nullptr));
  std::string why;
  EXPECT_FALSE(ParseInsert("insert into tLEDGG(NR) values('" + nr + nr + "')", &why));
  EXPECT_FALSE(why.empty());
}

// Two accounts' records, and a table no client text may read.
class GuardQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a fresh in-memory database. Account 1 has the amounts 10 and 20, and account
    // 2 has 500.
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db_,
                           "CREATE TABLE rec(MainID INTEGER PRIMARY KEY, acct INTEGER, amount INTEGER);"
                           "CREATE TABLE secret(acct INTEGER, pw TEXT);"
                           "INSERT INTO rec(acct, amount) VALUES (1, 10), (1, 20), (2, 500);"
                           "INSERT INTO secret VALUES (1, 'a'), (2, 'b');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  void TearDown() override { sqlite3_close(db_); }

  // The rows the body returns for account 1, or the refusal's reason.
  std::string Run(const std::string& body,
                  std::chrono::milliseconds limit = std::chrono::seconds(2)) {
    try {
      // A refusal comes as a thrown GuardRefused, from building the query or from stepping it.
      // Binding 1 to parameter 1 fills the source's acct = ?1.
      GuardedQuery q(db_, {source_}, body, limit);
      q.Bind(1, 1);
      std::string out;
      while (q.Step()) {
        // Columns are joined by ',' and each row ends with ';', with NULL written out. So "10;20;"
        // is two one-column rows, and "2,30;" is one row of two columns.
        for (int i = 0; i < sqlite3_column_count(q.Handle()); ++i) {
          const auto* t = sqlite3_column_text(q.Handle(), i);
          out += (t != nullptr ? reinterpret_cast<const char*>(t) : "NULL");
          out += i + 1 < sqlite3_column_count(q.Handle()) ? "," : ";";
        }
      }
      return out;
    } catch (const GuardRefused& e) {
      return std::string("refused: ") + e.what();
    }
  }

  sqlite3* db_ = nullptr;
  // A body that reads rec is served by this SELECT, which reads main.rec for one account only. The
  // body itself naming main.rec is refused, as a later test shows.
  RecordSource source_{"rec", "SELECT MainID, acct, amount FROM main.rec WHERE acct = ?1", {"rec"}};
};

TEST_F(GuardQuery, ReadsStayInsideTheCallersRows) {
  // The OR cannot widen the read, because rec here holds account 1's two rows only.
  EXPECT_EQ(Run("SELECT amount FROM rec WHERE (1=1) OR (1=1) ORDER BY MainID"), "10;20;");
  // Account 2's row is not visible at all, so no row comes back.
  EXPECT_EQ(Run("SELECT amount FROM rec WHERE acct = 2"), "");
  // The sum is 30, not 530: aggregates see account 1's rows alone.
  EXPECT_EQ(Run("SELECT count(*), sum(amount) FROM rec"), "2,30;");
  // Subqueries see the caller's rows too.
  EXPECT_EQ(Run("SELECT count(*) FROM rec WHERE MainID IN (SELECT MainID FROM rec)"), "2;");
}

TEST_F(GuardQuery, EverythingElseFailsToCompile) {
  for (const char* body : {
           "SELECT * FROM secret",
           "SELECT count(*) FROM secret",
           "SELECT amount FROM rec WHERE acct IN (SELECT acct FROM secret)",
           "SELECT * FROM main.rec",
           "SELECT * FROM sqlite_schema",
           "SELECT randomblob(1000000000)",
           "SELECT load_extension('x')",
           "SELECT * FROM pragma_table_info('secret')",
           "DELETE FROM rec",
           "UPDATE rec SET amount = 0",
           "INSERT INTO rec(acct) SELECT 1",
           "SELECT 1; DELETE FROM rec",
       }) {
    SCOPED_TRACE(body);
    // rfind from position 0 checks the prefix only.
    EXPECT_EQ(Run(body).rfind("refused: ", 0), 0u);
  }
  EXPECT_EQ(Run("SELECT count(*) FROM main.rec"), "refused: not allowed: read of rec.");
  // Even after the DELETE and UPDATE attempts, account 1 still sums to 30.
  EXPECT_EQ(Run("SELECT sum(amount) FROM rec"), "30;");  // and nothing changed
}

TEST_F(GuardQuery, ASlowStatementIsCutOff) {
  // Thirty copies of the two rows joined: 2^30 rows to add up.
  std::string from;
  std::string sum;
  // Thirty aliases of rec, each of two visible rows, cross-join to 2^30, about 1.07e9 rows. That
  // cannot be summed within the 100 ms limit, so the query is cut off with the time-out reason.
  for (int i = 0; i < 30; ++i) {
    const std::string alias = "r" + std::to_string(i);
    from += (i == 0 ? "" : ", ") + std::string("rec ") + alias;
    sum += (i == 0 ? "" : " + ") + alias + ".amount";
  }
  EXPECT_EQ(Run("SELECT sum(" + sum + ") FROM " + from, std::chrono::milliseconds(100)),
            "refused: statement ran out of time");
}

}  // namespace
}  // namespace marlo::topupd
