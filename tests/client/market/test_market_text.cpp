// The order worker's readings of marketplace pages, and the window's checks,
// without a network.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <optional>

#include "client/market/market_http.h"
#include "client/market/market_password.h"
#include "client/market/page_text.h"
#include "client/market/sold_orders.h"
#include "client/market/watch_start.h"
#include "temp_dir.h"

namespace marlo {
namespace {

struct FaceCase {
  const char* title;
  std::optional<Money> face;
};

// Read exactly, whatever the locale says a decimal point is.
TEST(FaceValueOf, ReadsTheValueBeforeTheFirstYuan) {
  const std::vector<std::string> keywords = {"移动", "联通"};
  const FaceCase cases[] = {
      {"全国移动20元", Money::FromFen(2000)},
      {"移动话费20.5元", Money::FromFen(2050)},
      {"移动话费0.29元", Money::FromFen(29)},  // not 28 fen, as a binary reading may give
      {"联通100元 自动充值 送50元", Money::FromFen(10000)},  // the first 元 counts
      {"移动20.555元", std::nullopt},         // no such amount
      {"全国电信20元", std::nullopt},        // no keyword
      {"全国移动话费充值", std::nullopt},     // no 元
      {"元移动20", std::nullopt},            // 元 first
      {"移动快充元", std::nullopt},           // nothing before 元
      {"移动1.2.3元", std::nullopt},          // not a number
      {"移动0元", std::nullopt},              // nothing to top up
      {"移动99999999999元", std::nullopt},    // too many fen for a request
  };
  const std::string before = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    if (!std::setlocale(LC_ALL, locale)) continue;  // not installed here
    for (const FaceCase& c : cases) EXPECT_EQ(FaceValueOf(c.title, keywords), c.face) << c.title << " " << locale;
  }
  std::setlocale(LC_ALL, before.c_str());
}

// Pages are GB18030, the superset of GBK: four-byte characters read as what
// they are, a broken byte as U+FFFD; forms go back the same way.
TEST(MarketText, PagesAndFormsAreGb18030) {
  EXPECT_EQ(PageText("\xD2\xC6\xB6\xAF"), "移动");
  EXPECT_EQ(PageText("\x95\x32\x82\x36"), "\xF0\xA0\x80\x80");  // U+20000, beyond GBK
  EXPECT_EQ(PageText("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(FormText("\xF0\xA0\x80\x80"), std::optional<std::string>("\x95\x32\x82\x36"));
  EXPECT_EQ(FormText("移动"), std::optional<std::string>("\xD2\xC6\xB6\xAF"));
}

TEST(FaceValueOf, KeywordsComeFromTheSettingsText) {
  EXPECT_EQ(SplitKeywords(" 移动 ;;联通; "), (std::vector<std::string>{"移动", "联通"}));
  // An empty keyword matches nothing, not everything.
  EXPECT_EQ(FaceValueOf("全国电信20元", SplitKeywords(";")), std::nullopt);
}

TEST(ExtractBetween, StaysWithinThePage) {
  EXPECT_EQ(ExtractBetween("id=\"", "\"", "<a id=\"42\" x=\"1\">"), "42");
  EXPECT_EQ(ExtractBetween("id=\"", "\"", "<a id=\"42"), "42");  // no end: the rest of the page
  EXPECT_EQ(ExtractBetween("name=", "\"", "<a id=\"42\">"), "");   // no marker
  EXPECT_EQ(ExtractBetween("end", "<", "the end"), "");
}

TEST(SoldItems, EachOrderKeepsToItsOwnBlock) {
  const std::string page =
      "<input name='_tb_token_' type='hidden' value='t1'>"
      "<tbody id=\"order111\"><a title=\"查看宝贝详情\" target=\"_blank\">移动20元</a>"
      "<td class=\"num\" title=\"3\"></tbody>"
      "<tbody id=\"order222\"><a title=\"查看宝贝详情\" target=\"_blank\">联通30元</a>"
      "<a class=\"small-btn\" href=\"/ship?id=222\">发货</a></tbody>";
  const SoldItemsPage sold = ParseSoldItems(page);
  EXPECT_EQ(sold.token, "t1");
  ASSERT_EQ(sold.orders.size(), 2u);
  EXPECT_EQ(sold.orders[0].orderNo, "111");
  EXPECT_EQ(sold.orders[0].title, "移动20元");
  EXPECT_EQ(sold.orders[0].quantity, "3");
  EXPECT_EQ(sold.orders[0].shipLink, "");  // not the next order's link
  EXPECT_EQ(sold.orders[1].orderNo, "222");
  EXPECT_EQ(sold.orders[1].shipLink, "/ship?id=222");
  EXPECT_EQ(sold.orders[1].quantity, "");
}

TEST(QuantityOf, TakesPositiveWholeNumbersOnly) {
  EXPECT_EQ(QuantityOf(" 3 "), 3);
  for (const char* bad : {"", "0", "-1", "2.5", "3件", "99999999999"}) EXPECT_EQ(QuantityOf(bad), std::nullopt) << bad;
}

TEST(WatchStart, ChecksIntervalThenKeywords) {
  struct Case {
    const char* interval;
    const char* keywords;
    const char* message;  // nullptr: accepted
    const char* box;
  };
  const Case cases[] = {
      {" ", "移动", "请输入自动检测时间间隔", "edtTBJGTime"},
      {"", "", "请输入自动检测时间间隔", "edtTBJGTime"},
      {"10", "  ", "请输入自动发货关键字", "edtTBKeyWord"},
      {"ten", "移动", "自动检测时间间隔必须是正整数", "edtTBJGTime"},
      {"0", "移动", "自动检测时间间隔必须是正整数", "edtTBJGTime"},
      {"9999999", "移动", "自动检测时间间隔必须是正整数", "edtTBJGTime"},
      {" 10 ", "移动", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const auto result = CheckWatchStart(QString::fromUtf8(c.interval), QString::fromUtf8(c.keywords));
    if (c.message == nullptr) {
      EXPECT_EQ(std::get<int>(result), 10000);
      continue;
    }
    const auto* refusal = std::get_if<WatchRefusal>(&result);
    ASSERT_NE(refusal, nullptr) << c.interval;
    EXPECT_EQ(refusal->message, QString::fromUtf8(c.message)) << c.interval;
    EXPECT_EQ(refusal->box, QString::fromLatin1(c.box)) << c.interval;
  }
}

TEST(MarketPassword, KeptObscuredAndOldClearTextStillRead) {
  test::TempDir dir;
  const std::string key = MarketKey(dir.path());
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(MarketKey(dir.path()), key);  // the same installation, the same key

  const std::string stored = ObscurePassword("tb-秘密", key);
  EXPECT_EQ(stored.rfind("enc1:", 0), 0u);
  EXPECT_EQ(stored.find("tb-"), std::string::npos);
  EXPECT_NE(ObscurePassword("tb-秘密", key), stored);  // salted
  EXPECT_EQ(RevealPassword(stored, key), "tb-秘密");
  EXPECT_EQ(RevealPassword("old-clear", key), "old-clear");
  // Another installation's key does not give a wrong password, only none.
  EXPECT_EQ(RevealPassword(stored, std::string(32, 'a')), "");
  // Without a key nothing is kept, rather than the password in clear.
  EXPECT_EQ(ObscurePassword("tb-秘密", ""), "");
}

TEST(MarketPassword, AKeyFileThatCannotBeReadGivesNoKey) {
  test::TempDir dir;
  ASSERT_EQ(mkdir(dir.file(kMarketKeyFileName).c_str(), 0700), 0);  // unreadable as a file, even by root
  EXPECT_EQ(MarketKey(dir.path()), "");
}

}  // namespace
}  // namespace marlo
