// The record windows' logic without widgets: condition texts of every
// member, paging arithmetic, the jump check, summary lines, row colours and
// the payment window's reversal and receipt values.
#include <QDate>

#include <gtest/gtest.h>

#include "client/core/state/client_state.h"
#include "client/records/paged/payment_record_actions.h"
#include "client/records/paged/record_condition.h"
#include "client/records/paged/record_paging.h"
#include "common/dataset.h"
#include "common/money.h"
#include "common/text.h"

namespace marlo {
namespace {

// The account id shows up as tJMYH_MainID=7, or as ParMainID=7 for the sub-distributor filter.
constexpr int kAccount = 7;

// A fixed two-day range keeps the expected texts literal. The end date is extended to 23:59:59 so
// its whole day is included.
FilterValues Dates() {
  FilterValues v;
  v.begin = QDate(2026, 1, 5);
  v.end = QDate(2026, 1, 6);
  return v;
}

TEST(RecordCondition, EveryMemberWithItsFilters) {
  // %1 is each member's own date field, so one pattern serves every member.
  const QString range = QStringLiteral("'2026-01-05' and %1 <= '2026-01-06 23:59:59'");
  struct Case {
    const char* what;
    RecordMember member;
    std::function<void(FilterValues&)> set;
    QString expected;
  };
  const std::vector<Case> cases = {
      {"payment, nothing set: own records only", PaymentRecordMember(), [](FilterValues&) {},
       " JFRQ >= " + range.arg("JFRQ") + " and tJMYH_MainID=7"},
      {"phone prefix (trimmed) and carrier", PaymentRecordMember(),
       [](FilterValues& v) {
         // The phone is trimmed before the like term. carrierValue, not carrierIndex, goes into
         // the condition, as "tYYS_MainID = 3" shows.
         v.phone = " 138 ";
         v.carrierIndex = 2;
         v.carrierValue = "3";
       },
       " JFRQ >= " + range.arg("JFRQ") + " and AddTelNum like '138%' and tYYS_MainID = 3 and tJMYH_MainID=7"},
      {"a phone box of spaces adds nothing", PaymentRecordMember(), [](FilterValues& v) { v.phone = "   "; },
       " JFRQ >= " + range.arg("JFRQ") + " and tJMYH_MainID=7"},
      {"下 线 with 全部: every sub-distributor, no account term", PaymentRecordMember(),
       [](FilterValues& v) {
         // With sub-distributors on and subIndex 0, subId is ignored. The account term becomes
         // ParMainID=7 and no per-account term is added.
         v.subDistributors = true;
         v.subId = 99;
       },
       " JFRQ >= " + range.arg("JFRQ") + " and ParMainID=7"},
      {"下 线 with one sub-distributor", PaymentRecordMember(),
       [](FilterValues& v) {
         // A nonzero subIndex adds the chosen sub-distributor's id after the parent term.
         v.subDistributors = true;
         v.subIndex = 1;
         v.subId = 12;
       },
       " JFRQ >= " + range.arg("JFRQ") + " and ParMainID=7 and tJMYH_MainID = 12"},
      {"a quote stays inside its literal", PaymentRecordMember(), [](FilterValues& v) { v.phone = "' or 1=1 --"; },
       " JFRQ >= " + range.arg("JFRQ") + " and AddTelNum like ''' or 1=1 --%' and tJMYH_MainID=7"},
      {"account top-ups", TopUpRecordMember(), [](FilterValues&) {},
       " CZRQ >= " + range.arg("CZRQ") + " and tJMYH_MainID=7"},
      {"all payments by item", AllPaymentsRecordMember(),
       [](FilterValues& v) {
         // payItemIndex 1 adds the item id 5; an index of 0 would add nothing, as in the first
         // case.
         v.payItemIndex = 1;
         v.payItemId = 5;
       },
       " JFRQ >= " + range.arg("JFRQ") + " and tTradeKind_MainID = 5 and tJMYH_MainID=7"},
      {"number sales: PhoneNum and carrier, no account term", NumberRecordMember(),
       [](FilterValues& v) {
         // This member adds no account term and filters on PhoneNum rather than AddTelNum.
         v.phone = "189";
         v.carrierIndex = 1;
         v.carrierValue = "1";
       },
       " JFRQ >= " + range.arg("JFRQ") + " and PhoneNum like '189%' and tYYS_MainID = 1"},
      {"messages", MessageRecordMember(), [](FilterValues&) {}, " LeaveTime >= " + range.arg("LeaveTime")},
      {"game cards are kind 1", CardRecordMember(), [](FilterValues& v) { v.cardKindIndex = 2; },
       " JFRQ >= " + range.arg("JFRQ") + " and CardKind = 1"},
      {"parcels: texts tested trimmed, put in as typed", ParcelRecordMember(),
       [](FilterValues& v) {
         // Blank-only texts are skipped after a trim check, but kept texts go in untrimmed, so "
         // SF1" keeps its space inside the like.
         v.texts["edtDH"] = " SF1";
         v.texts["edtSJR"] = "  ";
         v.texts["edtJJR"] = "张";
       },
       " SJSJ >= " + range.arg("SJSJ") + " and DH like ' SF1%' and JJRXM like '张%'"},
      {"broadband/landline", BroadbandRecordMember(), [](FilterValues& v) { v.texts["edtJJR"] = " 吴 "; },
       "  YWKind=0 and DJSJ >= " + range.arg("DJSJ") + " and LXR like '吴%'"},
      {"LED", LedRecordMember(), [](FilterValues&) {}, " DJSJ >= " + range.arg("DJSJ")},
      {"data services", DataServiceRecordMember(), [](FilterValues&) {},
       "  YWKind=1 and DJSJ >= " + range.arg("DJSJ")},
  };
  // Each case starts from the same dates, so the set function only adds filters.
  for (const Case& c : cases) {
    FilterValues v = Dates();
    c.set(v);
    // The third argument is the date delimiter: "'" here, and "#" in the check below.
    EXPECT_EQ(BuildCondition(c.member, v, "'", kAccount), c.expected) << c.what;
  }
  // The named dialect quotes dates with #.
  EXPECT_EQ(BuildCondition(MessageRecordMember(), Dates(), "#", kAccount),
            " LeaveTime >= #2026-01-05# and LeaveTime <= #2026-01-06 23:59:59#");
}

TEST(RecordPaging, ButtonsTargetsAndLines) {
  struct Case {
    int page, total;
    PageButtons buttons;
  } cases[] = {
      {1, 0, {false, false, false, false}},  // nothing found
      {1, 1, {false, false, false, false}},  // exactly one page
      {1, 3, {false, false, true, true}},
      {2, 3, {true, true, true, true}},
      {3, 3, {true, true, false, false}},    // the last of several
  };
  // First and Prior need a page above 1, and Next and Last a page below the total. A total of 0 or
  // 1 enables none of them.
  for (const Case& c : cases) EXPECT_EQ(ButtonsFor(c.page, c.total), c.buttons) << c.page << "/" << c.total;
  // The arguments are mode, current page 3, total 5 and jump target; only Jump reads the target.
  EXPECT_EQ(TargetPage(PageMode::First, 3, 5, 0), 1);
  EXPECT_EQ(TargetPage(PageMode::Prior, 3, 5, 0), 2);
  EXPECT_EQ(TargetPage(PageMode::Next, 3, 5, 0), 4);
  EXPECT_EQ(TargetPage(PageMode::Last, 3, 5, 0), 5);
  EXPECT_EQ(TargetPage(PageMode::Jump, 3, 5, 4), 4);
  // With no pages even page 1 is out of range.
  EXPECT_FALSE(PageInRange(1, 0));
  EXPECT_EQ(PageLine(3, 2), "总共有 3 页/当前第 2 页");
}

TEST(RecordPaging, JumpBoxChecks) {
  struct Case {
    const char* text;
    bool act, refused;
    int page;
  } cases[] = {
      {"", false, false, 0},  {"  ", false, false, 0}, {"0", true, true, 0},
      {"4", true, true, 0},   {"3", true, false, 3},   {" 2 ", true, false, 2},
      {"99999999999", true, true, 0}, {"-1", true, true, 0},
  };
  for (const Case& c : cases) {
    // With 3 pages, empty or blank text does nothing and shows no box. 0, 4, a negative value or a
    // number too large for an int are refused with page 0. Trimmed values from 1 to 3 are
    // accepted.
    const JumpCheck j = CheckJump(QString::fromUtf8(c.text), 3);
    EXPECT_EQ(j.act, c.act) << c.text;
    EXPECT_EQ(j.refused, c.refused) << c.text;
    EXPECT_EQ(j.page, c.page) << c.text;
  }
}

TEST(RecordPaging, SummaryLines) {
  // count and amount feed every kind except ServerText; amount is in fen, so 1250 is 12.5 yuan.
  GetJFRecordNumReply reply{};
  reply.count = 3;
  reply.amount = 1250;
  SetComposedText(reply.summary, "总记录数： 3, 金额合计：12.5");
  EXPECT_EQ(SummaryText(SummaryKind::ServerText, reply), "总记录数： 3, 金额合计：12.5");
  // CountOnly keeps only the count part. Amount and Fee build the same line from count and amount
  // with different labels, and ServerText returns the server's text unchanged.
  EXPECT_EQ(SummaryText(SummaryKind::CountOnly, reply), "总记录数： 3");
  EXPECT_EQ(SummaryText(SummaryKind::Amount, reply), "总记录数： 3, 金额合计：12.5");
  EXPECT_EQ(SummaryText(SummaryKind::Fee, reply), "总记录数： 3, 费用合计：12.5");
  // Zero decimals are dropped: 0 fen gives "0", -5000 gives "-50", 1 gives "0.01".
  EXPECT_EQ(ShortYuan(Money::FromFen(0)), "0");
  EXPECT_EQ(ShortYuan(Money::FromFen(-5000)), "-50");
  EXPECT_EQ(ShortYuan(Money::FromFen(1)), "0.01");
}

TEST(RecordPaging, RowColours) {
  struct Case {
    long long trjnType, type;
    std::optional<QColor> colour;
  } cases[] = {
      {1, 4, QColor(0xB9, 0xF2, 0xCD)},  {3, -1, QColor(0x9E, 0xE4, 0xE7)}, {10, 0, QColor(0xEB, 0xCB, 0x9C)},
      {2, 4, QColor(0xE2, 0xD1, 0x8D)},  {0, -1, QColor(0xFB, 0x83, 0x33)}, {-1, -1, QColor(0xFB, 0x83, 0x33)},
      {0, 5, std::nullopt},              {0, 0, std::nullopt},
  };
  // A positive TrjnType picks the colour whatever Type is, with each of 1, 2, 3 and 10 getting its
  // own. With TrjnType 0 or -1, Type -1 is coloured, while Types 5 and 0 are not.
  for (const Case& c : cases) EXPECT_EQ(RecordRowColour(c.trjnType, c.type), c.colour) << c.trjnType << "," << c.type;
}

// One payment row as the page request delivers it.
void PaymentRow(DataSet& d, double jfje, double mz) {
  for (const auto& [name, type] : {std::pair{"AddTelNum", FieldType::Text}, {"JFJE", FieldType::Currency},
                                   {"MZ", FieldType::Currency}, {"JFRQ", FieldType::DateTime},
                                   {"CusName", FieldType::Text}, {"CusTelYE", FieldType::Currency},
                                   {"TrjnType", FieldType::Integer}, {"Type", FieldType::Integer},
                                   {"tYYS_MainID", FieldType::Integer}, {"tJMYH_MainID", FieldType::Integer},
                                   {"MainID", FieldType::Integer}}) {
    ASSERT_TRUE(d.addField(name, type));
  }
  ASSERT_TRUE(d.open());
  ASSERT_TRUE(d.appendRow({std::string("13912345678"), *Currency::fromDouble(jfje), *Currency::fromDouble(mz),
                           *DateTime::parse("2026-01-05 09:08:07"), std::string("张建国"),
                           *Currency::fromDouble(56.8), std::int64_t{0}, std::int64_t{5}, std::int64_t{2},
                           std::int64_t{41}, std::int64_t{1234}}));
  d.first();
}

TEST(PaymentActions, ReversalRequestAndMessages) {
  DataSet d;
  // A paid amount of -30.5 becomes a positive 3050 fen in the request.
  PaymentRow(d, -30.5, -30.5);
  QString refusal;
  const std::optional<FXMoneyRequest> r = ReversalRequest(d, &refusal);
  ASSERT_TRUE(r);
  // Packed fields compared as copies: a reference to them may be misaligned.
  EXPECT_EQ(+r->carrierId, 2);
  EXPECT_EQ(+r->accountId, 41);
  EXPECT_EQ(GetText(r->phone), "13912345678");
  EXPECT_EQ(+r->amount, 3050);
  EXPECT_EQ(+r->recordId, 1234);

  // The paid amount as the row shows it: a part of a fen or more than the
  // request's 32-bit field holds is refused, never rounded or wrapped.
  const std::pair<double, std::optional<int32_t>> amounts[] = {
      {-0.29, 29}, {-21474836.47, 2147483647}, {-1.005, std::nullopt}, {-30000000, std::nullopt}};
  for (const auto& [jfje, fen] : amounts) {
    DataSet row;
    PaymentRow(row, jfje, jfje);
    refusal.clear();
    const auto request = ReversalRequest(row, &refusal);
    EXPECT_EQ(request ? std::optional<int32_t>(+request->amount) : std::nullopt, fen) << jfje;
    EXPECT_EQ(refusal, fen ? QString() : QStringLiteral("该缴费流水金额有误，不能返销！")) << jfje;
  }

  // Among the cases shown, only TrjnType 0 with Type 1 or 5 can be reversed.
  EXPECT_TRUE(IsReversible(0, 1));
  EXPECT_TRUE(IsReversible(0, 5));
  for (auto [trjn, type] : {std::pair{0, 4}, std::pair{0, 0}, std::pair{0, -1}, std::pair{1, 5}, std::pair{3, 1}})
    EXPECT_FALSE(IsReversible(trjn, type)) << trjn << "," << type;

  // The reply starts zeroed, and only its status changes from case to case.
  FXMoneyReply reply{};
  struct Case {
    int rc, status;
    const char* text;
  } cases[] = {
      {7, 0, "返销命令已发送，请注意确认查收充值短信！"}, {4, 0, "返销失败: 4"},
      {0, 0, "返销完成!"},   {0, 2, "运营商充值账户余额不足！"}, {0, 3, "账户余额不足！"},
      {0, 9, "该流水已冲正，不能返销！"}, {0, 10, "该缴费流水已无可返销金额！"}, {0, 41, "返销失败！41"},
  };
  // Return code 7 gives the sent notice, and other nonzero codes are printed. With code 0 the
  // status picks the text, and unknown statuses are printed.
  for (const Case& c : cases) {
    reply.status = c.status;
    EXPECT_EQ(ReversalMessage(c.rc, reply), QString::fromUtf8(c.text)) << c.rc << "/" << c.status;
  }
}

TEST(PaymentActions, ReceiptValuesFromTheRecord) {
  ClientState settings;
  settings.PayItemName = "预存话费";
  settings.Adress = "常州市天宁区";
  settings.BillMemo = "谢谢惠顾";
  DataSet d;
  // The paid JFJE of -49.5 differs from MZ of -50, and the receipt shows 50. This ties PayMoney to
  // MZ with its sign dropped.
  PaymentRow(d, -49.5, -50);
  QVariantMap v = PaymentReceiptValues(d, settings);
  EXPECT_EQ(v["PayMoney"].toDouble(), 50.0);
  // The amount in words is built from the same 50 yuan.
  EXPECT_EQ(v["DXMoney"].toString(), QString::fromStdString(AmountInWords(Money::FromYuan(50))));
  EXPECT_EQ(v["PayItem"].toString(), "预存话费");
  EXPECT_EQ(v["JFDate"].toString(), "2026-01-05 09:08:07");
  EXPECT_EQ(v["Adress"].toString(), "常州市天宁区");
  EXPECT_EQ(v["TelNo"].toString(), "13912345678");
  EXPECT_EQ(v["BillMemo"].toString(), "谢谢惠顾");
  EXPECT_EQ(v["TelName"].toString(), "张建国");
  // The balance 56.8 is shown without a trailing zero.
  EXPECT_EQ(v["RestMoney"].toString(), "56.8");

  // A return (positive MZ) prints no amount.
  DataSet back;
  PaymentRow(back, 49.5, 50);
  v = PaymentReceiptValues(back, settings);
  for (const char* name : {"PayMoney", "DXMoney", "PayItem"}) {
    // operator[] yields an invalid QVariant for a missing key, so isValid together with isNull
    // proves each key is present as a typed null.
    EXPECT_TRUE(v[name].isNull()) << name;
    EXPECT_TRUE(v[name].isValid()) << name;
  }
  EXPECT_EQ(v["TelNo"].toString(), "13912345678");
}

}  // namespace
}  // namespace marlo
