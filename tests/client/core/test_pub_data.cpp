/*
 * Covers the shared data module and the local SQLite database under it. TdmPubData::create loads
 * the payment-list template and opens the database, and passes each failure to an error hook.
 * LocalDatabase keeps number ranges, looked up by numeric prefix, and trade orders, filtered by
 * day and number prefix. Further tests check the database shipped in the build tree and its use
 * from two threads at once.
 */
#include "client/core/data/pub_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "common/datetime.h"
#include "temp_dir.h"

namespace marlo {
namespace {

using test::TempDir;

// The XML template the payment list is loaded from.
const std::string kTemplate = std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml";

// Collects each error text the module reports; the hook captures this, so a Reports must outlive
// the create call it is passed to.
struct Reports {
  std::vector<std::string> texts;
  TdmPubData::ErrorReporter hook() {
    return [this](const std::string& t) { texts.push_back(t); };
  }
};

TEST(PubData, CreateLoadsTheTemplateAndOpensTheDatabase) {
  TempDir dir;
  Reports reports;
  TdmPubData dm;
  // Constructing a TdmPubData makes it the instance the global accessor returns.
  EXPECT_EQ(dmPubData(), &dm);
  EXPECT_TRUE(dm.create({kTemplate, dir.file("clidata.db")}, reports.hook()));
  EXPECT_TRUE(reports.texts.empty());
  EXPECT_TRUE(dm.adqDRJF.active());
  EXPECT_TRUE(dm.adqDRJF.isEmpty());
  EXPECT_EQ(dm.adqDRJF.sortText(), "JFRQ DESC");
  EXPECT_GE(dm.adqDRJF.fieldIndex("tYYS_MainID"), 0);
  EXPECT_TRUE(dm.adcCliData.isOpen());
  // The list's tag, the counter that BusyFlagGuard takes elsewhere, starts at zero after create.
  EXPECT_EQ(dm.adqDRJF.tag().load(), 0);

  // A failed refresh empties the list by loading the template again.
  ASSERT_TRUE(dm.adqDRJF.append());
  ASSERT_TRUE(dm.adqDRJF.setValue("AddTelNum", std::string("13905190000")));
  ASSERT_TRUE(dm.adqDRJF.post());
  ASSERT_EQ(dm.adqDRJF.recordCount(), 1);
  // The single row posted above is gone after the reload, and the template's sort order is back.
  EXPECT_TRUE(dm.reloadDrjf());
  EXPECT_TRUE(dm.adqDRJF.isEmpty());
  EXPECT_EQ(dm.adqDRJF.sortText(), "JFRQ DESC");
}

TEST(PubData, EachStartUpFailureIsReportedOnceAndStartUpGoesOn) {
  TempDir dir;
  // 4096 bytes of 'x' form a file that exists but is not a SQLite database.
  dir.write("junk.db", std::string(4096, 'x'));
  std::filesystem::create_directory(dir.file("adir"));
  struct Case {
    std::string name, drjf, db;
    bool drjfLoaded, dbOpen;
  } cases[] = {
      {"missing template", dir.file("none.xml"), dir.file("a.db"), false, false},
      {"no database file", kTemplate, dir.file("junk.db"), true, false},
      {"directory as database", kTemplate, dir.file("adir"), true, false},
  };
  for (const Case& c : cases) {
    Reports reports;
    TdmPubData dm;
    // Every case makes create return false with exactly one report, whichever step failed.
    EXPECT_FALSE(dm.create({c.drjf, c.db}, reports.hook())) << c.name;
    ASSERT_EQ(reports.texts.size(), 1u) << c.name;
    EXPECT_FALSE(reports.texts[0].empty()) << c.name;
    EXPECT_EQ(dm.adqDRJF.active(), c.drjfLoaded) << c.name;
    EXPECT_EQ(dm.adcCliData.isOpen(), c.dbOpen) << c.name;
    // A lookup on a database that never opened must give no result rather than fail.
    EXPECT_FALSE(dm.adcCliData.findRange("1390519")) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.db")));  // skipped after the template failed
}

TEST(LocalDatabase, RangeLookUpByNumericPrefix) {
  TempDir dir;
  LocalDatabase db;
  ASSERT_TRUE(db.open(dir.file("clidata.db")));
  ASSERT_TRUE(db.addPhoneRange({1390519, 1390519, "江苏", "常州", "全球通", "0519"}));
  // A second range keyed by the three digits 139, to show that a short prefix finds a short key.
  ASSERT_TRUE(db.addPhoneRange({139, 139, "bad", "row", "x", "0"}));
  struct Case {
    const char* prefix;
    const char* city;  // nullptr: not found
  } cases[] = {
      {"1390519", "常州"}, {"01390519", "常州"},  // compared as numbers
      {"1390518", nullptr}, {"139051a", nullptr}, {"", nullptr}, {"1390519 ", nullptr},
      {"139", "row"},  // a short prefix finds a short key, as the table is keyed
  };
  for (const Case& c : cases) {
    auto r = db.findRange(c.prefix);
    if (!c.city) {
      EXPECT_FALSE(r) << c.prefix;
      continue;
    }
    ASSERT_TRUE(r) << c.prefix;
    EXPECT_EQ(r->city, c.city);
  }
  auto hit = db.findRange("1390519");
  EXPECT_EQ(hit->proveName, "江苏");
  EXPECT_EQ(hit->cardType, "全球通");
  EXPECT_EQ(hit->code, "0519");

  // Reopening keeps the rows.
  db.close();
  // After close, lookups find nothing until the file is opened again.
  EXPECT_FALSE(db.findRange("1390519"));
  ASSERT_TRUE(db.open(dir.file("clidata.db")));
  EXPECT_TRUE(db.findRange("1390519"));
}

// The stock database built beside the program comes with its number ranges, in
// the form the home-location worker shows (province and city as Ferrow
// splits them, the carrier as card type) and agreeing with Ferrow.
TEST(LocalDatabase, ShippedWithTheNumberRanges) {
  TempDir dir;
  // Copied into a temporary folder so that the test cannot change the shipped file.
  std::filesystem::copy_file(std::string(MARLO_BINARY_DIR) + "/bin/templates/clidata.db", dir.file("clidata.db"));
  LocalDatabase db;
  ASSERT_TRUE(db.open(dir.file("clidata.db")));
  const auto range = db.findRange("1391234");
  ASSERT_TRUE(range);
  EXPECT_EQ(range->proveName, "江苏省");
  EXPECT_EQ(range->city, "常州市");
  EXPECT_EQ(range->cardType, "中国移动");
  EXPECT_EQ(range->code, "0519");
  const auto municipality = db.findRange("1300010");
  ASSERT_TRUE(municipality);
  EXPECT_EQ(municipality->proveName + "," + municipality->city, "北京市,北京市");
  EXPECT_EQ(municipality->code, "010");
  EXPECT_FALSE(db.findRange("1380123"));  // in a block the data keys by fewer digits: left to Ferrow
  DataSet orders;
  // The shipped database also takes an order query, so its order table is present.
  EXPECT_TRUE(db.loadTradeOrders(orders, {"2026-01-01", "", ""}));
}

TEST(LocalDatabase, TradeOrdersKeepTheirTextsAndGetTheLocalTime) {
  TempDir dir;
  LocalDatabase db;
  ASSERT_TRUE(db.open(dir.file("clidata.db")));
  // Quotes of every kind go in as they are.
  TradeOrder a{"13905190000", 50, 1, "say \"hi\" it's", 0, 0, "T'1\""};
  // A '%' inside the stored number, used below to show that LIKE wildcards are not honoured.
  TradeOrder b{"13%05190001", 30.5, 2, "充值失败！", 1, 1, "T2"};
  TradeOrder c{"18905190002", 100, 1, "", 0, 2, "T3"};
  for (const TradeOrder& o : {a, b, c}) ASSERT_TRUE(db.addTradeOrder(o));

  const DateTime now = DateTime::now();
  const auto p = now.parts();
  char today[11], yesterday[11];
  std::snprintf(today, sizeof today, "%04d-%02d-%02d", p.year, p.month, p.day);
  // The day before today, from the day count minus one, so a window starting yesterday holds every
  // order added just now.
  const auto y = DateTime(now.days() - 1).parts();
  std::snprintf(yesterday, sizeof yesterday, "%04d-%02d-%02d", y.year, y.month, y.day);

  DataSet list;
  ASSERT_TRUE(db.loadTradeOrders(list, {yesterday, "", ""}));
  ASSERT_EQ(list.recordCount(), 3);
  list.first();
  EXPECT_EQ(list.asString("Memo"), a.memo);
  EXPECT_EQ(list.asString("OrderID"), a.orderId);
  EXPECT_EQ(list.asInt("Type"), 1);
  // JFRQ is stamped at insert time; in day units a minute is 60/86400, so it must lie within a
  // minute of now.
  EXPECT_LT(std::fabs(list.asDateTime("JFRQ").linear() - now.linear()), 60.0 / 86400);
  list.next();
  EXPECT_DOUBLE_EQ(list.asDouble("MZ"), 30.5);
  EXPECT_EQ(list.asInt("QuitOrSlow"), 1);
  EXPECT_EQ(list.asString("Memo"), "充值失败！");

  struct Case {
    TradeOrderFilter filter;
    int rows;
  } cases[] = {
      {{yesterday, yesterday, ""}, 0},
      {{yesterday, "", "139"}, 1},       // '%' in the stored number does not match '0'
      {{yesterday, "", "13%"}, 1},       // and the prefix's '%' is literal
      {{yesterday, "", "1"}, 3},
      {{yesterday, "9999-12-31", "189"}, 1},
  };
  for (const Case& cs : cases) {
    ASSERT_TRUE(db.loadTradeOrders(list, cs.filter)) << cs.filter.phonePrefix;
    EXPECT_EQ(list.recordCount(), cs.rows) << cs.filter.toDay << "/" << cs.filter.phonePrefix;
  }

  std::string error;
  // Month 13 is refused and an error text is given.
  EXPECT_FALSE(db.loadTradeOrders(list, {"2024-13-01", "", ""}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(db.loadTradeOrders(list, {"today'--", "", ""}, &error));
  // The list still holds the single row from the last accepted load, the 189 case above.
  EXPECT_EQ(list.recordCount(), 1);  // untouched by the refused loads
}

// The home-location worker and the marketplace worker use it at once.
TEST(LocalDatabase, SharedBetweenThreads) {
  TempDir dir;
  LocalDatabase db;
  ASSERT_TRUE(db.open(dir.file("clidata.db")));
  ASSERT_TRUE(db.addPhoneRange({1390519, 1390519, "江苏", "常州", "全球通", "0519"}));
  // Fifty orders are written on this thread while the main thread does fifty range lookups; every
  // lookup must hit and every order must land.
  std::thread writer([&] {
    for (int i = 0; i < 50; ++i) db.addTradeOrder({"1390519000" + std::to_string(i % 10), 10, 1, "", 0, 0, "X"});
  });
  int found = 0;
  for (int i = 0; i < 50; ++i) found += db.findRange("1390519") ? 1 : 0;
  writer.join();
  EXPECT_EQ(found, 50);
  DataSet list;
  ASSERT_TRUE(db.loadTradeOrders(list, {"2000-01-01", "", ""}));
  EXPECT_EQ(list.recordCount(), 50);
}

}  // namespace
}  // namespace marlo
