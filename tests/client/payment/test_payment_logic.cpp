// The payment window's logic without a screen: the top-up's checks and
// request, the catalogs as the lists offer them, and a sale put on today's list.
#include <QComboBox>

#include <gtest/gtest.h>

#include <cstring>

#include "client/payment/catalogs/catalog_items.h"
#include "client/payment/list/payment_list.h"
#include "client/payment/sale/phone_top_up.h"
#include "common/dataset.h"
#include "record_bytes.h"
#include "common/recordset_xml.h"

namespace marlo {
namespace {

// The rows follow the order of the checks: each row breaks one check and passes every earlier one.
// For example, the second row has a blank number and a bad amount, and the number is refused, so
// the number is checked before the amount.
TEST(PhoneTopUp, ChecksComeInTheirOrder) {
  using F = PhoneTopUpField;
  // Each row holds whether a city is chosen, the number and amount as typed, and the expected
  // refusal text, the field that gets focus, and whether that field is emptied.
  struct Case {
    bool city;
    const char* number;
    const char* amount;
    const char* text;  // nullptr: passes
    F focus;
    // This is true only for the blank, zero, negative and non-numeric amounts; the out-of-range
    // and too-many-decimals refusals keep the typed amount.
    bool clear;
  } cases[] = {
      {false, "", "", "请选择号码所在地！", F::City, false},
      {true, "  ", "abc", "请输入充值电话号码！", F::Number, false},
      {true, "139", " ", "请输入充值金额！", F::Amount, true},
      {true, "139", "0", "请输入充值金额！", F::Amount, true},
      {true, "139", "-5", "请输入充值金额！", F::Amount, true},
      {true, "139", "五十", "请输入充值金额！", F::Amount, true},
      {true, "13800000000a", "50", "手机号码只能包含数字，请输入正确的手机号码！", F::Number, false},
      {true, "１３８", "50", "手机号码只能包含数字，请输入正确的手机号码！", F::Number, false},
      {true, "139", "30000000", "充值金额超出范围！", F::Amount, false},
      {true, " 138-0000-0000 ", "50", nullptr, F::City, false},
      {true, "139", "0.004", "充值金额最多只能有两位小数！", F::Amount, false},
      {true, "139", "0.01", nullptr, F::City, false},
  };
  for (const Case& c : cases) {
    Money amount;
    // CheckPhoneTopUp returns an optional refusal and writes the parsed amount through the
    // pointer; the amount is read back only on the passing rows.
    const auto refusal = CheckPhoneTopUp(c.city, QString::fromUtf8(c.number), QString::fromUtf8(c.amount), &amount);
    // On a passing row, focus and clear are ignored. " 138-0000-0000 " passes, so spaces around
    // the number and dashes inside it are accepted, while a letter or full-width digits are
    // refused.
    if (c.text == nullptr) {
      EXPECT_FALSE(refusal) << c.number << " " << c.amount;
      EXPECT_TRUE(amount.positive());
      continue;
    }
    // An unexpected pass stops the test here, because the lines below dereference the refusal.
    ASSERT_TRUE(refusal) << c.number << " " << c.amount;
    EXPECT_EQ(refusal->text, QString::fromUtf8(c.text));
    EXPECT_EQ(refusal->focus, c.focus) << c.text;
    EXPECT_EQ(refusal->clear, c.clear) << c.text;
  }
}

TEST(PhoneTopUp, RequestCarriesEveryFieldAtItsOffset) {
  PhoneTopUpFields f;
  f.accountId = 17;
  f.number = QStringLiteral("138-0000-0000");
  f.amount = Money::FromYuan(50);
  f.customerName = QStringLiteral("张三");
  f.location = QStringLiteral("江苏常州");
  f.cardType = QStringLiteral("中国移动");
  f.customerBalance = 1234;
  f.cityId = 3;
  // The third argument is a null refusal pointer; the text of the pair lands at offset 359 and its
  // number at 420.
  const std::optional<AddMoneyRequest> built = BuildPhoneTopUpRequest(f, {"0123456789ABCDEF", 42}, nullptr);
  ASSERT_TRUE(built);
  const AddMoneyRequest& r = *built;
  const auto* bytes = reinterpret_cast<const char*>(&r);
  EXPECT_EQ(test::Int32At(r, 0), 0);
  EXPECT_EQ(test::Int32At(r, 4), 17);
  // The number goes into the request as given, dashes included.
  EXPECT_STREQ(bytes + 8, "138-0000-0000");
  // 50 yuan is stored as 5000 at offset 59, so the amount travels in fen; the byte right after it,
  // at 63, reads 1.
  EXPECT_EQ(test::Int32At(r, 59), 5000);
  EXPECT_EQ(static_cast<uint8_t>(bytes[63]), 1);
  // The three detail fields are read back through GetText rather than at raw offsets.
  EXPECT_EQ(GetText(r.detail1), "张三");
  EXPECT_EQ(GetText(r.detail2), "江苏常州");
  EXPECT_EQ(GetText(r.detail3), "中国移动");
  // customerBalance 1234 sits at 311, a 1 at 315, and cityId 3 at 319.
  EXPECT_EQ(test::Int32At(r, 311), 1234);
  EXPECT_EQ(test::Int32At(r, 315), 1);
  EXPECT_EQ(test::Int32At(r, 319), 3);
  EXPECT_STREQ(bytes + 359, "0123456789ABCDEF");
  EXPECT_EQ(test::Int32At(r, 420), 42);
  // The repeat after a suspected duplicate changes the attempt number only.
  const AddMoneyRequest again = RepeatedRequest(r, 2);
  EXPECT_EQ(again.attempt, 3);
  AddMoneyRequest same = again;
  same.attempt = r.attempt;
  EXPECT_EQ(std::memcmp(&same, &r, sizeof r), 0);
  // The question quotes the count it is given, here 2.
  EXPECT_EQ(DuplicateOrderQuestion(2),
            "系统怀疑为重复订单，请在缴费记录里查询是否有缴费记录，该号码已经交过 2 次，是否再次提交？");
}

// Builds an open catalog of three rows: an active and an inactive item of type 2, and an active
// type-3 item priced 9.995. Each appendRow lists its values in the order the fields were added.
void FillPaymentItems(DataSet& d) {
  d.addField("MainID", FieldType::Integer);
  d.addField("KindName", FieldType::Text, 50);
  d.addField("Type", FieldType::Integer);
  d.addField("IsActive", FieldType::Boolean);
  d.addField("BZ", FieldType::Text, 255);
  d.addField("KindMemo", FieldType::Text, 255);
  d.addField("Unit", FieldType::Text, 20);
  d.addField("CusPrice", FieldType::Currency);
  d.open();
  d.appendRow({int64_t{1}, std::string("电费"), int64_t{2}, true, std::string("户号见电费单"), std::string(),
               std::string("元"), *Currency::parse("0")});
  d.appendRow({int64_t{2}, std::string("停用"), int64_t{2}, false, std::string(), std::string(), std::string(),
               *Currency::parse("0")});
  d.appendRow({int64_t{11}, std::string("QQ会员"), int64_t{3}, true, std::string(), std::string("按月计"),
               std::string("月"), *Currency::parse("9.995")});
}

TEST(Catalogs, ListsTakeTheirRowsAndCarryTheirCatalogItems) {
  DataSet items;
  FillPaymentItems(items);
  // Items are picked by the Type column, and inactive rows are dropped; of the two type-2 rows,
  // only MainID 1 remains.
  const std::vector<CatalogItem> bills = PaymentItems(items, 2);
  ASSERT_EQ(bills.size(), 1u);  // the inactive item is left out
  EXPECT_EQ(bills[0].text, "电费");
  EXPECT_EQ(bills[0].id.MainID, 1);
  EXPECT_EQ(bills[0].id.Memo, "户号见电费单");
  EXPECT_EQ(bills[0].id.Unit, "");  // bill items carry no unit
  const std::vector<CatalogItem> qq = PaymentItems(items, 3);
  ASSERT_EQ(qq.size(), 1u);
  EXPECT_EQ(qq[0].id.Price, 0);  // 9.995 yuan is no price in fen: never rounded into one
  EXPECT_EQ(qq[0].id.Unit, "月");
  EXPECT_EQ(qq[0].id.Memo, "按月计");

  QComboBox list;
  // The stale entry shows that FillCatalogList replaces the box's contents: afterwards it holds
  // only the one QQ item.
  list.addItem(QStringLiteral("old"));
  FillCatalogList(list, qq);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.currentIndex(), -1);  // the clerk chooses
  // CatalogItemOf gives the item an entry carries, and nothing for an index past the end.
  EXPECT_EQ(CatalogItemOf(list, 0)->MainID, 11);
  EXPECT_FALSE(CatalogItemOf(list, 1));

  // A catalog that is not open offers nothing; the operator list keeps its "-".
  DataSet closed;
  // A DataSet that was never opened gives no payment items and no cities.
  EXPECT_TRUE(PaymentItems(closed, 2).empty());
  EXPECT_TRUE(Cities(closed).empty());
  // Even with no rows, the operator list still has its "-" entry with value "0".
  const std::vector<OperatorItem> operators = Operators(closed);
  ASSERT_EQ(operators.size(), 1u);
  EXPECT_EQ(operators[0].text, "-");
  EXPECT_EQ(operators[0].value, "0");
}

TEST(PaymentList, ASaleGoesOnTopWaitingWithItsAmountDebited) {
  DataSet list;
  // The day's list is loaded from DRJF.xml, sorted newest first, and given one older row, so the
  // sale has to land above it as row 0.
  ASSERT_TRUE(LoadRecordsetXmlFile(list, std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml"));
  list.sort("JFRQ DESC");
  list.append();
  list.setValue("AddTelNum", Value{std::string("13900000000")});
  list.setValue("JFRQ", Value{*DateTime::fromParts(2020, 1, 1)});
  list.post();

  AddMoneyRequest request{};
  // Texts are stored with spaces around them; the list shows them trimmed.
  SetComposedText(request.target, " 13912340008 ");
  SetComposedText(request.detail1, " 李四 ");
  // 5000 fen shows in JFJE as -50, a debit. The reply's balance of 1234567 fen shows as 12345.67,
  // and customerBalance 250 shows as 2.5.
  request.amount = 5000;
  request.customerBalance = 250;
  AddMoneyReply reply{};
  reply.balance = 1234567;
  reply.recordId = 88;
  AddSaleToList(list, request, reply);

  // The two records are the preloaded row and the sale.
  ASSERT_EQ(list.recordCount(), 2);
  EXPECT_EQ(list.displayText(0, list.fieldIndex("AddTelNum")), "13912340008");
  EXPECT_EQ(list.displayText(0, list.fieldIndex("JFJE")), "-50");
  EXPECT_EQ(list.displayText(0, list.fieldIndex("ZHYE")), "12345.67");
  EXPECT_EQ(list.displayText(0, list.fieldIndex("CusName")), "李四");
  EXPECT_EQ(list.displayText(0, list.fieldIndex("CusTelYE")), "2.5");
  EXPECT_EQ(list.displayText(0, list.fieldIndex("Type")), "0");
  EXPECT_EQ(list.displayText(0, list.fieldIndex("TypeName")), "正常");
  EXPECT_EQ(list.displayText(0, list.fieldIndex("TrjnType")), "0");
  // The reply's recordId 88 lands in tYYS_MainID.
  EXPECT_EQ(list.displayText(0, list.fieldIndex("tYYS_MainID")), "88");
  // Adding the sale leaves the list's sort as it was.
  EXPECT_EQ(list.sortText(), "JFRQ DESC");
  EXPECT_EQ(list.tag().load(), 0);  // the busy flag is given back
}

}  // namespace
}  // namespace marlo
