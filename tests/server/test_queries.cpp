// Lists through the real library: every query command returns the columns its
// window reads and something to show from the demo data, counts and pages
// agree, and the condition texts the windows build work in both dialects.
#include <functional>

#include "common/recordset_xml.h"
#include "test_queries_fixture.h"

namespace marlo::test {
namespace {

// Adds nothing to ServerTest, which supplies start, logIn, id, idText and db_.
class Queries : public ServerTest {};

// One window's list: what labels the trace, user is who logs in, load fills the set and returns
// the call's return code, and columns must all be present.
struct ColumnCase {
  const char* what;
  const char* user;
  std::function<int(DataSet&)> load;
  std::vector<const char*> columns;
};

TEST_F(Queries, EveryCommandReturnsTheColumnsItsWindowReads) {
  start();
  // The account's MainID as text, pasted into the conditions so that they limit the rows to this
  // account.
  const std::string a = idText("8001");
  const std::string own = " and tJMYH_MainID=" + a;
  // Builds a loader for page 1 of a GetJFRecord query code. The filter is captured by value, so
  // the loader does not depend on the temporary string passed in.
  auto page = [](int32_t code, std::string filter, bool append) {
    return [code, filter, append](DataSet& set) {
      return int{GetJFRecord(0, 1, filter.c_str(), &set, code, append, false)};
    };
  };
  // Sends raw SQL through OpenAndExec with command 177, as the windows do for their fixed
  // statements.
  auto statement = [](std::string sql) {
    return [sql](DataSet& set) { return int{OpenAndExec(&set, 177, sql.c_str())}; };
  };
  const std::string goods = " where IsActive=1  and tJMYH_MainID =" + a;
  const std::vector<ColumnCase> cases = {
      {"carriers", "8001", [](DataSet& s) { return int{GetYYS(0, &s)}; },
       {"MainID", "YYSName", "IsActive"}},
      {"payment items", "8001", [](DataSet& s) { return int{GetJFXM(&s)}; },
       {"MainID", "KindName", "Type", "IsActive", "BZ", "KindMemo", "Unit", "CusPrice"}},
      {"card types", "8001", [](DataSet& s) { return int{GetCardType(&s)}; },
       {"MainID", "CardTypeName", "CardKind", "JEXZ", "BZ"}},
      {"cities", "8001", [](DataSet& s) { return int{GetCity(&s)}; }, {"MainID", "CityName"}},
      {"plans", "8001", [](DataSet& s) { return int{GetYYSTC(&s)}; },
       {"MainID", "tYYS_MainID", "TCName", "BZ"}},
      {"account statement", "8001",
       [](DataSet& s) { return int{GetAccountRestMoney(0, &s, 152, false)}; },
       {"XM", "ZHJE", "DiscountMoney", "CXNum", "EndDateTime"}},
      {"sub-distributors", "8001", [](DataSet& s) { return int{GetFXSRecord(&s)}; },
       {"YYZH", "XM", "LXDH", "ZHJE", "CXNum", "EndDateTime", "Discount", "DZ", "MainID", "PW",
        "IsActive", "IsNeedCheckCli", "CliSnStr", "IdentNo", "FRDB", "GSZCH", "DPLX", "WDWEB",
        "QQNum", "TBNum", "MSNNum", "IsHaveFindCus", "FXSWeb"}},
      {"top-up records (154)", "8001", page(154, Dates("JFRQ", "#") + own, false),
       {"AddTelNum", "JFJE", "MZ", "SXF", "ZHYE", "TypeName", "JFRQ", "Type", "LocalOrRemot",
        "YYSName", "XM", "CusName", "CardGSD", "CardType", "CusTelYE", "Memo", "CityName",
        "DISCOUNT", "TrjnType", "tYYS_MainID", "tJMYH_MainID", "MainID"}},
      {"account top-ups (153)", "8001",
       [&](DataSet& s) {
         // Captures own by reference. This holds because cases runs only within this test, while
         // own lives.
         return int{GetCZRecord(0, 1, (Dates("CZRQ") + own).c_str(), &s, false, false)};
       },
       {"CZJE", "ZHYE", "TypeName", "CZRQ", "XM", "Memo"}},
      {"all payments (164)", "8001", page(164, Dates("JFRQ") + own, false),
       {"KindName", "PayAccount", "JFJE", "SXF", "ZHYE", "TypeName", "JFRQ", "Type",
        "LocalOrRemot", "XM", "Memo", "MZ", "DISCOUNT", "TrjnType"}},
      {"numbers for sale (166)", "8001",
       page(166, " State = 0  and (PhoneKind=0 or tJMYH_MainID=" + a + ") ", false),
       {"PhoneNum", "YPrice", "Price", "PhoneKind", "YYSName", "PhoneType", "BZ", "IsJP", "SIMNO",
        "MainID", "tYYS_MainID", "tJMYH_MainID"}},
      {"number records (168)", "8001", page(168, Dates("JFRQ"), true),
       {"PhoneNum", "JFJE", "ZHYE", "TypeName", "JFRQ", "Type", "XM", "CusName", "PhoneType",
        "ZJH", "Adress", "LXTel", "SIMNO", "Memo", "TrjnType"}},
      {"message records (170)", "8001", page(170, Dates("LeaveTime"), true),
       {"MesType", "LeaveTime", "MesTitle", "LeaveMes", "HFMes"}},
      {"card records (173)", "8001", page(173, Dates("JFRQ"), true),
       {"CardTypeName", "JFJE", "CardMoney", "CardNo", "PW", "SXF", "ZHYE", "TypeName", "JFRQ",
        "Type", "LocalOrRemot", "XM", "Memo", "TrjnType"}},
      {"parcels (180)", "8001", page(180, Dates("SJSJ"), true),
       {"DH", "FYHJ", "JJRXM", "JJRDW", "JJRLXDH", "JJRDZ", "SJRXM", "SJRDW", "SJRDZ", "SJRLXDH",
        "SJSJ", "DJSJ", "BZ"}},
      {"broadband/landline (182)", "8001",
       page(182, "  YWKind=0 and DJSJ >= '2000-01-01' and DJSJ <= '2100-12-31 23:59:59'", true),
       {"LXR", "LXDH", "ZJH", "AZNR", "tYYYS_MaiID", "DD", "AZSJ", "State", "BZ", "DJSJ"}},
      {"data services (182)", "8001",
       page(182, "  YWKind=1 and DJSJ >= '2000-01-01' and DJSJ <= '2100-12-31 23:59:59'", true),
       {"YWTel", "YWLX", "State", "tYYYS_MaiID", "DD", "AZSJ", "BZ", "DJSJ"}},
      {"LED advertisements (184)", "8001", page(184, Dates("DJSJ"), true),
       {"LXR", "LXFS", "DD", "NR", "ZS", "TS", "FBSJ", "JSSJ", "ZDRQ", "DJSJ"}},
      {"today's top-ups (176)", "8001", page(176, "", true),
       {"AddTelNum", "JFJE", "SXF", "ZHYE", "CusName", "CusTelYE", "JFRQ", "Type", "TypeName",
        "TrjnType", "tYYS_MainID", "MainID"}},
      {"active carriers", "8001", statement("select * from tYYS where IsActive=1"),
       {"MainID", "YYSName"}},
      {"carrier pick list", "8001", statement("SELECT MainID,YYSName  FROM tYYS Where IsActive=True"),
       {"MainID", "YYSName"}},
      {"business types of a carrier", "8001",
       statement("select * from tSJYELX where IsActive=1 and tYYS_MainID=1"),
       {"MainID", "YWMC", "MS", "JG"}},
      {"business type viewer", "8001", statement("select * from tSJYELX"),
       {"tYYS_MainID", "YWMC", "JG", "MS"}},
      {"plan viewer", "8001", statement("SELECT * FROM tYYSTC Where IsActive=1"),
       {"tYYS_MainID", "TCName", "BZ"}},
      {"banks", "8001", statement("select * from tBank"), {"BankName"}},
      {"goods stock", "8001",
       statement("select *,GoodSail*Num as KCMoney from vJMYH_Good " + goods +
                 " union all select *,GoodSail*Num as KCMoney from vJMYH_Good " + goods +
                 " and IsGoodPub=True"),
       {"YYZH", "XM", "GoodType", "GoodNo", "GoodName", "GoodPP", "GoodGG", "GoodPJ", "GoodColor",
        "GoodUnit", "Num", "GoodBXNX", "GoodBZQ", "GoodHY", "GoodSail", "KCMoney", "GoodDB",
        "GoodPF", "GoodBZ", "MainID", "tJMYH_MainID"}},
  };
  // user starts empty, so the first case always logs in. Later cases log in again only when the
  // user changes.
  std::string user;
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (user != c.user) {
      logIn(c.user);
      user = c.user;
    }
    DataSet set;
    // The ASSERTs stop the whole test at the first case that fails, and SCOPED_TRACE names that
    // case.
    ASSERT_EQ(c.load(set), 0);
    ASSERT_TRUE(set.active());
    EXPECT_GT(set.recordCount(), 0) << "nothing to show";
    for (const char* column : c.columns) {
      // fieldIndex is negative for a column the set lacks.
      EXPECT_GE(set.fieldIndex(column), 0) << column;
    }
  }
}

// The payment window starts from the DRJF.xml template and then loads 176
// into the same data set: both must have the same columns and types.
TEST_F(Queries, TodaysListHasTheTemplatesColumns) {
  start();
  logIn("8001");
  DataSet fetched;
  // Query 176 with an empty condition and the account appended.
  ASSERT_EQ(GetJFRecord(0, 1, "", &fetched, 176, true, false), 0);
  DataSet templ;
  ASSERT_TRUE(LoadRecordsetXmlFile(templ, std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml"));
  // Names are compared first, so comparing types position by position lines up the same columns.
  ASSERT_EQ(FieldNames(fetched), FieldNames(templ));
  for (int i = 0; i < templ.fieldCount(); ++i) {
    EXPECT_EQ(fetched.fields()[i].type, templ.fields()[i].type) << templ.fields()[i].name;
  }
  // The latest first, all of today, all of the caller.
  ASSERT_EQ(fetched.recordCount(), 2);
  fetched.first();
  EXPECT_EQ(fetched.asString("AddTelNum"), "15012345678");
  EXPECT_EQ(fetched.asCurrency("JFJE").toString(), "-99.5");  // 100 yuan less a 0.5 % rebate
  EXPECT_EQ(fetched.asString("CusName"), "王志强");
}

// A count query and its page query, run with the same condition. appendAccount goes to both calls.
struct KindCase {
  const char* what;
  int32_t countCode;
  int32_t pageCode;
  std::string condition;  // as the window builds it
  bool appendAccount;
  const char* amountColumn;  // summed into the count reply, nullptr for none
};

// With a page of three rows the demo data spans several pages in most
// windows: every page is full but the last, the pages add up to the count,
// and past the last page comes an empty page.
TEST_F(Queries, CountsAndPagesAgree) {
  // A page size of 3 makes the small demo data span several pages.
  start({"--page-size", "3"});
  const std::string a = idText("8001");
  // Seven parcels P0 to P6, one a day from 2024-05-01, with FYHJ 0.5, 1.5 … 6.5, which sum to 24.5
  // as checked at the end.
  for (int i = 0; i < 7; ++i) {
    db_->exec("INSERT INTO tKJSLRecord(DH, FYHJ, SJSJ, tJMYH_MainID) VALUES('P" +
              std::to_string(i) + "', " + std::to_string(i) + ".5, '2024-05-0" +
              std::to_string(i + 1) + " 10:00:00', " + a + ")");
  }
  const std::vector<KindCase> cases = {
      {"top-ups", 156, 154, Dates("JFRQ", "#") + " and tJMYH_MainID=" + a, false, "JFJE"},
      {"top-ups of the sub-distributors", 156, 154, Dates("JFRQ") + " and ParMainID=" + a, false,
       "JFJE"},
      {"all payments of one item", 163, 164,
       Dates("JFRQ") + " and tTradeKind_MainID = 1 and tJMYH_MainID=" + a, false, "JFJE"},
      {"all payments", 163, 164, Dates("JFRQ") + " and tJMYH_MainID=" + a, false, "JFJE"},
      {"numbers for sale", 165, 166, " State = 0  and (PhoneKind=0 or tJMYH_MainID=" + a + ") ",
       false, nullptr},
      {"public numbers not in auction", 165, 166,
       " State = 0  and  PhoneKind=0 and IsJP=False and tJMYH_MainID=" + a, false, nullptr},
      {"numbers like 139", 165, 166, " State = 0 and PhoneNum like '139________'", false, nullptr},
      {"number records", 167, 168, Dates("JFRQ"), true, "JFJE"},
      {"messages", 169, 170, Dates("LeaveTime", "#"), true, nullptr},
      {"recharge cards", 172, 173, Dates("JFRQ") + " and CardKind = 0", true, "JFJE"},
      {"parcels", 179, 180, Dates("SJSJ", "#"), true, "FYHJ"},
      {"parcels by number", 179, 180, Dates("SJSJ") + " and DH like 'P*'", true, "FYHJ"},
      {"broadband", 181, 182, "  YWKind=0 and" + Dates("DJSJ"), true, nullptr},
      {"LED", 183, 184, Dates("DJSJ"), true, nullptr},
      {"account top-ups", 157, 153, Dates("CZRQ") + " and tJMYH_MainID=" + a, false, "CZJE"},
      {"nothing matches", 156, 154, " JFRQ >= '2100-01-01' and tJMYH_MainID=" + a, false, "JFJE"},
  };
  // One login serves every case.
  logIn("8001");
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    GetJFRecordNumReply count{};
    const std::string text = Gbk(c.condition);
    // Account top-ups are the only case with its own pair of calls: GetCZRecordNum to count and
    // GetCZRecord for pages.
    if (c.countCode == 157) {
      ASSERT_EQ(GetCZRecordNum(0, text.c_str(), &count, c.appendAccount), 0);
    } else {
      ASSERT_EQ(GetJFRecordNum(0, text.c_str(), &count, c.countCode, c.appendAccount), 0);
    }
    // Pages round up: 7 rows give (7+2)/3 = 3 pages, and 0 rows give 0 pages.
    EXPECT_EQ(count.pages, (count.count + 2) / 3);
    // rfind from position 0 returns 0 only when the summary starts with the count text.
    EXPECT_EQ(GetText(count.summary).rfind("总记录数： " + std::to_string(count.count), 0), 0u)
        << GetText(count.summary);
    int rows = 0;
    int64_t amountUnits = 0;
    // Runs one page past the last, where an empty page is expected.
    for (int32_t p = 1; p <= count.pages + 1; ++p) {
      DataSet set;
      const uint8_t rc = c.pageCode == 153
                             ? GetCZRecord(0, p, text.c_str(), &set, c.appendAccount, false)
                             : GetJFRecord(0, p, text.c_str(), &set, c.pageCode, c.appendAccount,
                                           false);
      ASSERT_EQ(rc, 0) << "page " << p;
      // Full pages hold 3 rows and the last holds the rest: with 7 rows, page 3 holds 7-6 = 1, and
      // page 4 holds 0. With 0 rows, page 1 is already past the end.
      const int expected = p < count.pages ? 3 : p == count.pages ? count.count - 3 * (p - 1) : 0;
      EXPECT_EQ(set.recordCount(), expected) << "page " << p;
      rows += set.recordCount();
      // The isEmpty test also ends the loop on a set with no rows.
      for (set.first(); !set.eof() && !set.isEmpty(); set.next()) {
        if (c.amountColumn != nullptr) amountUnits += set.asCurrency(c.amountColumn).units;
      }
    }
    EXPECT_EQ(rows, count.count);
    // Integer division drops any remainder: 2450 summed units give 24.
    EXPECT_EQ(amountUnits / 100, count.amount);
  }
  // The windows that show the server's summary read it as is.
  GetJFRecordNumReply parcels{};
  // The same parcels matched with % instead of the * used in the cases. The summary text is
  // compared whole.
  ASSERT_EQ(GetJFRecordNum(0, " DH like 'P%'", &parcels, 179, true), 0);
  EXPECT_EQ(GetText(parcels.summary), "总记录数： 7, 费用合计：24.5");
  GetJFRecordNumReply none{};
  // A condition nothing matches gives zero rows, zero pages and a zero total.
  ASSERT_EQ(GetJFRecordNum(0, " JFRQ >= '2100-01-01'", &none, 156, true), 0);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.pages, 0);
  EXPECT_EQ(GetText(none.summary), "总记录数： 0, 金额合计：0");
}

// An agent sees its sub-distributors' records by ParMainID; a sub-distributor
// sees its own only, whatever its condition says.
TEST_F(Queries, SubDistributorsRecords) {
  start();
  const std::string a = idText("8001");
  const int32_t sub1 = id("800101");
  const int32_t sub2 = id("800102");
  logIn("8001");
  DataSet set;
  // The agent filters by ParMainID, so every row returned must belong to one of the two
  // sub-distributors.
  ASSERT_EQ(GetJFRecord(0, 1, ("JFRQ >= '2000-01-01' and ParMainID=" + a).c_str(), &set, 154,
                        false, false),
            0);
  ASSERT_GT(set.recordCount(), 0);
  for (set.first(); !set.eof(); set.next()) {
    const int64_t owner = set.asInt("tJMYH_MainID");
    EXPECT_TRUE(owner == sub1 || owner == sub2) << owner;
  }
  logIn("800101");
  GetJFRecordNumReply count{};
  // The sub-distributor asks for the agent's own records and counts none.
  ASSERT_EQ(GetJFRecordNum(0, (" tJMYH_MainID=" + a).c_str(), &count, 156, false), 0);
  EXPECT_EQ(count.count, 0);
  // Its own records carry the agent as ParMainID: they are all it gets.
  ASSERT_EQ(GetJFRecord(0, 1, (" ParMainID=" + a).c_str(), &set, 154, false, false), 0);
  ASSERT_GT(set.recordCount(), 0);
  for (set.first(); !set.eof(); set.next()) EXPECT_EQ(set.asInt("tJMYH_MainID"), sub1);
}

}  // namespace
}  // namespace marlo::test
