// The number page's and the goods window's logic without a screen: the
// number pattern and search condition, the goods statement, the three
// requests at their wire offsets, and the stock lowered after a purchase.
#include <gtest/gtest.h>

#include <cstring>

#include "client/payment/goods/goods_query.h"
#include "client/payment/numbers/number_query.h"
#include "common/dataset.h"
#include "record_bytes.h"

namespace marlo {
namespace {

using test::Int32At;

// Reads the zero-terminated text that starts at a byte offset of a record.
std::string TextAt(const void* record, std::size_t offset) {
  return std::string(static_cast<const char*>(record) + offset);
}

// True when every byte in [from, to) is zero; an empty range gives true.
bool ZeroBetween(const void* record, std::size_t from, std::size_t to) {
  const auto* bytes = static_cast<const unsigned char*>(record);
  for (std::size_t i = from; i < to; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

// The masked box's text: 11 cells with a blank between them.
QString Box(const char* cells) {
  // A '.' stands for an empty cell and becomes a space; cells must hold at least 11 characters.
  // For example, "139........" gives 21 characters: 11 cells and 10 blanks.
  QString text;
  for (int i = 0; i < 11; ++i) {
    if (i > 0) text += QLatin1Char(' ');
    text += cells[i] == '.' ? QLatin1Char(' ') : QLatin1Char(cells[i]);
  }
  return text;
}

// Each cell becomes its digit or '_'. A box with no digit at all gives an empty pattern, not
// eleven underscores.
TEST(NumberQuery, TheBoxsCellsBecomeAnElevenCharacterPattern) {
  EXPECT_EQ(Box("139........").size(), 21);
  EXPECT_EQ(NumberPattern(Box("139........")), "139________");
  EXPECT_EQ(NumberPattern(Box("..........8")), "__________8");
  EXPECT_EQ(NumberPattern(Box("1.9.5......")), "1_9_5______");
  EXPECT_EQ(NumberPattern(Box("...........")), "");
  EXPECT_EQ(NumberPattern(""), "");
  // Only digits at the cells' places count: nothing else reaches the condition.
  EXPECT_EQ(NumberPattern("1 ' 9"), "1_9________");
}

TEST(NumberQuery, TheConditionFollowsTheKindTheWonBoxThePatternAndTheOperator) {
  const struct {
    const char* what;
    NumberFilter filter;
    const char* condition;
  } cases[] = {
      {"no choice", {"", "-", false, "0"}, " State = 0  and (PhoneKind=0 or tJMYH_MainID=8) "},
      {"nothing chosen at all", {"", "", false, ""}, " State = 0  and (PhoneKind=0 or tJMYH_MainID=8) "},
      {"public", {"", "公有", false, "0"}, " State = 0  and PhoneKind=0 "},
      {"private", {"", "私有", false, "0"}, " State = 0  and  tJMYH_MainID=8"},
      {"won numbers ignore the kind", {"", "公有", true, "0"},
       " State = 0  and  PhoneKind=0 and IsJP=False and tJMYH_MainID=8"},
      {"pattern and operator", {Box("139........"), "-", false, "2"},
       " State = 0  and (PhoneKind=0 or tJMYH_MainID=8)  and PhoneNum like '139________' and tYYS_MainID = 2"},
      {"an operator value that is no id", {"", "公有", false, "1 or 1=1"}, " State = 0  and PhoneKind=0 "},
  };
  // The two extra arguments are the literal written for false (it appears in IsJP=False) and the
  // account id (8 in tJMYH_MainID=8). A kind of "-" or "" allows public or own numbers. An
  // operator of "0" or "" adds nothing, and a value that is not a number adds no operator clause.
  // Spacing is compared exactly, double blanks included.
  for (const auto& c : cases) EXPECT_EQ(NumberCondition(c.filter, "False", 8), QString::fromUtf8(c.condition)) << c.what;
}

TEST(NumberQuery, ANumberCardFillsEveryFieldAtItsOffset) {
  NumberCardFields f;
  f.accountId = 8;
  f.numberId = 42;
  f.number = "13961234567";
  f.price = Money::FromYuan(100);
  f.customerName = "张三";
  f.remark = "  加急  ";
  f.idNumber = "320401199001011234";
  f.address = "常州市天宁区";
  f.contactPhone = "0519-1234";
  f.simNumber = " 8986001 ";
  f.planChosen = true;
  f.planId = 2;
  f.planName = "动感地带18元套餐";
  const std::optional<AddPhoneNumRequest> built = BuildNumberCardRequest(f, nullptr);
  ASSERT_TRUE(built);
  const AddPhoneNumRequest& r = *built;
  // The record's size is pinned at compile time, so any change in its layout fails the build.
  static_assert(sizeof r == 717);
  EXPECT_EQ(Int32At(r, 4), 8);
  EXPECT_EQ(TextAt(&r, 8), "13961234567");
  // 100 yuan is stored as 10000 fen at 59, and numberId 42 sits at 424.
  EXPECT_EQ(Int32At(r, 59), 10000);
  EXPECT_EQ(TextAt(&r, 128), "\xD5\xC5\xC8\xFD");  // GBK
  EXPECT_EQ(TextAt(&r, 250), "\xBC\xD3\xBC\xB1");
  EXPECT_EQ(Int32At(r, 315), 5);
  EXPECT_EQ(Int32At(r, 424), 42);
  EXPECT_FALSE(TextAt(&r, 428).empty());
  EXPECT_EQ(TextAt(&r, 489), "320401199001011234");
  EXPECT_FALSE(TextAt(&r, 520).empty());
  EXPECT_EQ(TextAt(&r, 621), "0519-1234");
  // " 8986001 " is stored trimmed, and planId 2 sits at 713.
  EXPECT_EQ(TextAt(&r, 652), "8986001");
  EXPECT_EQ(Int32At(r, 713), 2);
  EXPECT_TRUE(ZeroBetween(&r, 359, 424)) << "no pay password digest, no sequence number";

  // Without a chosen plan, bytes 428 up to 489 stay zero and the word at 713 is 0, even though
  // planId still holds 2.
  f.planChosen = false;
  const AddPhoneNumRequest none = BuildNumberCardRequest(f, nullptr).value();
  EXPECT_TRUE(ZeroBetween(&none, 428, 489));
  EXPECT_EQ(Int32At(none, 713), 0);

  // A text GBK cannot hold: no request, and the field named.
  f.address = QStringLiteral("常州\U0001F600");
  QString refusal;
  // The refusal names the address field, and no request is built.
  EXPECT_FALSE(BuildNumberCardRequest(f, &refusal));
  EXPECT_EQ(refusal, "联系地址含有无法识别的字符！");
}

TEST(NumberQuery, ABidCarriesTheOfferAndTheNumbersIdOnly) {
  // The arguments are account 8, the number, an offer of 90050 fen and the number's id 2. The
  // number is stored trimmed at 8, the offer at 59 and the id at 319, while byte 63 and everything
  // from 323 to 424 stay zero.
  const AddMQFRequest r = BuildBidRequest(8, " 13961238888 ", Money::FromFen(90050), 2, nullptr).value();
  EXPECT_EQ(Int32At(r, 0), 0);
  EXPECT_EQ(Int32At(r, 4), 8);
  EXPECT_EQ(TextAt(&r, 8), "13961238888");
  EXPECT_EQ(Int32At(r, 59), 90050);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&r)[63], 0);
  EXPECT_EQ(Int32At(r, 315), 5);
  EXPECT_EQ(Int32At(r, 319), 2);
  EXPECT_TRUE(ZeroBetween(&r, 323, 424));
}

// Both halves of the goods union use this select, which computes KCMoney as GoodSail times Num.
const char kSelect[] = "select *,GoodSail*Num as KCMoney from vJMYH_Good ";

TEST(GoodsQuery, OwnGoodsThenOtherHoldersPublicGoodsUnderTheSameConditions) {
  // The result joins the holder's own goods (tJMYH_MainID =8) with other holders' public goods.
  // The second argument is the literal written for IsActive and IsGoodPub.
  const std::string all = GoodsStatement({}, "1", 8);
  EXPECT_EQ(all, std::string(kSelect) + " where IsActive=1  and tJMYH_MainID =8 union all " + kSelect +
                     " where IsActive=1  and tJMYH_MainID <>8 and IsGoodPub=1");

  GoodsFilter f;
  f.goodNo = " SJ ";
  f.goodName = "诺基亚";
  f.brand = "O'Neil";
  f.model = "5230";
  f.typeChosen = true;
  f.typeValue = "1";
  // Text filters are trimmed and become prefix matches, with a single quote doubled, so "O'Neil"
  // becomes 'O''Neil%'. The type clause appears only when typeChosen is set, and the same terms
  // repeat in both halves.
  const std::string terms =
      " and GoodNo like 'SJ%' and GoodName like '诺基亚%' and GoodPP like 'O''Neil%' and GoodGG like '5230%' and GoodType =1";
  EXPECT_EQ(GoodsStatement(f, "True", 8), std::string(kSelect) + " where IsActive=1  and tJMYH_MainID =8" + terms +
                                               " union all " + kSelect + " where IsActive=1  and tJMYH_MainID <>8" +
                                               terms + " and IsGoodPub=True");
  f = {};
  f.typeChosen = true;
  f.typeValue = "0";  // "手机"
  // A type value of "0" still adds its clause, so zero counts as a chosen type.
  EXPECT_NE(GoodsStatement(f, "1", 8).find(" and GoodType =0 union all"), std::string::npos);
}

TEST(GoodsQuery, APurchaseNamesTheGoodsTwiceAndItsHolder) {
  // 3 lands at both 0 and 315, holder 8 at 4, amount 150 at 59 and 9 at 319; byte 63 and bytes 323
  // up to 424 stay zero.
  const AddMQFRequest r = BuildGoodsRequest({3, 8, " 手机充电器 ", 150, 9}, nullptr).value();
  EXPECT_EQ(Int32At(r, 0), 3);
  EXPECT_EQ(Int32At(r, 4), 8);
  EXPECT_EQ(TextAt(&r, 8).size(), 10u) << "the trimmed name, in GBK";
  EXPECT_EQ(Int32At(r, 59), 150);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&r)[63], 0);
  EXPECT_EQ(Int32At(r, 315), 3);
  EXPECT_EQ(Int32At(r, 319), 9);
  EXPECT_TRUE(ZeroBetween(&r, 323, 424));
}

TEST(GoodsQuery, APurchaseCostsTheMemberPriceOfEachUnitToTheNearestFen) {
  // Units count in hundredths: 850 yuan × 200 / 100 = 1700 yuan, 999 fen × 150 / 100 = 1498.5 fen,
  // which becomes 1499, and 333 × 1 / 100 = 3.33 fen, which becomes 3.
  EXPECT_EQ(GoodsAmount(Money::FromYuan(850), 200), Money::FromYuan(1700));
  EXPECT_EQ(GoodsAmount(Money::FromFen(999), 150), Money::FromFen(1499)) << "1498.5 fen, halves up as the server books";
  EXPECT_EQ(GoodsAmount(Money::FromFen(333), 1), Money::FromFen(3));
  DataSet goods;
  goods.addField("GoodHY", FieldType::Currency);
  ASSERT_TRUE(goods.open());
  // Since 8500000 is 850 yuan, this Currency counts ten-thousandths of a yuan.
  goods.appendRow({Currency{8500000}});  // 850 yuan
  goods.first();
  // The price is read from GoodHY of the current row; a DataSet that was never opened gives
  // nullopt.
  EXPECT_EQ(PurchaseAmount(goods, 200), Money::FromYuan(1700));
  DataSet none;
  EXPECT_EQ(PurchaseAmount(none, 200), std::nullopt);
}

TEST(GoodsQuery, APurchaseLowersTheRowsStockAndItsValue) {
  DataSet goods;
  goods.addField("GoodSail", FieldType::Currency);
  goods.addField("Num", FieldType::Float);
  goods.addField("KCMoney", FieldType::Float);
  ASSERT_TRUE(goods.open());
  goods.appendRow({Currency{100000}, 5.0, 50.0});
  goods.appendRow({Currency{50000}, 5.0, 25.0});
  // Row 0 goes from 5 units down by 2 to 3, and its value is recomputed as 3 × 10 yuan (100000 in
  // Currency) = 30.
  ASSERT_TRUE(LowerStock(goods, 0, 200));
  EXPECT_DOUBLE_EQ(goods.asDouble("Num"), 3.0);
  EXPECT_DOUBLE_EQ(goods.asDouble("KCMoney"), 30.0);
  // Row 1 goes from 5 down by 1.5 to 3.5, and the row read afterwards is the one lowered.
  ASSERT_TRUE(LowerStock(goods, 1, 150));
  EXPECT_DOUBLE_EQ(goods.asDouble("Num"), 3.5);
  goods.moveTo(0);
  EXPECT_DOUBLE_EQ(goods.asDouble("Num"), 3.0) << "the other row keeps its stock";
  DataSet closed;
  // A DataSet that was never opened cannot be lowered, and the call reports false.
  EXPECT_FALSE(LowerStock(closed, 0, 100));
}

}  // namespace
}  // namespace marlo
