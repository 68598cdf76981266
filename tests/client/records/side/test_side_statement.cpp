// The entry windows' checks and statements, without a screen.
#include <gtest/gtest.h>

#include "client/records/side/side_statement.h"
#include "common/gbk.h"

namespace marlo {
namespace {

// The expected statements show this time as #2026-12-01 09:05:07# for the parcel and broadband
// rows and as quoted text for the LED dates.
const QDateTime kPickUp(QDate(2026, 12, 1), QTime(9, 5, 7));

// Fills every required parcel text with "x", a 12-yuan fee and the pick-up time, so FailedCheck
// finds nothing. The remark and the two unit fields stay unset and are written as ''.
EntryValues FullParcel() {
  EntryValues v;
  for (const char* name : {"edtDH", "edtSJRXM", "edtSJRDZ", "edtSJRLXDH", "edtJJRXM", "edtJJRDZ", "edtJJRLXDH"})
    v.texts[QLatin1String(name)] = QStringLiteral("x");
  v.amounts[QStringLiteral("edtFYHJ")] = Money::FromYuan(12);
  v.times[QStringLiteral("dtpSJRQ")] = kPickUp;
  return v;
}

// Builds with main id 7, which ends every expected statement, and fails the test on any error. The
// GBK bytes are decoded back so they can be compared with readable text.
QString Statement(const SideEntryMember& m, const EntryValues& v, const QString& delimiter = QStringLiteral("'")) {
  const SideStatement s = BuildSideStatement(m, v, 7, delimiter);
  EXPECT_TRUE(s.error.isEmpty()) << s.error.toStdString();
  return QString::fromStdString(FromGbk(s.gbk));
}

// Each required field left empty (or blank) in turn, the others filled: the
// first failing check names it, in the order the window checks.
TEST(SideChecks, TheParcelChecksStopAtTheFirstMissingField) {
  const SideEntryMember m = ParcelEntryMember();
  struct Case {
    const char* control;
    const char* message;
  };
  const Case cases[] = {
      {"edtDH", "请输入单号"},          {"edtSJRXM", "请输入收件人姓名"},   {"edtSJRDZ", "请输入收件人地址"},
      {"edtSJRLXDH", "请输入收件人联系电话"}, {"edtJJRXM", "请输入寄件人姓名"}, {"edtJJRDZ", "请输入寄件人地址"},
      {"edtJJRLXDH", "请输入寄件人联系电话"},
  };
  // The full parcel passes, so each failure below is caused by the one blanked field.
  EXPECT_EQ(FailedCheck(m, FullParcel()), nullptr);
  for (const Case& c : cases) {
    EntryValues v = FullParcel();
    // Two spaces count as empty: the checks trim before testing.
    v.texts[QLatin1String(c.control)] = QStringLiteral("  ");
    v.amounts[QStringLiteral("edtFYHJ")] = Money();  // checked after every text
    const EntryCheck* failed = FailedCheck(m, v);
    ASSERT_NE(failed, nullptr) << c.control;
    EXPECT_EQ(failed->control, QLatin1String(c.control));
    EXPECT_EQ(failed->message, QString::fromUtf8(c.message));
  }
  // The fee alone missing gives its own message, after all the texts have passed.
  EntryValues noFee = FullParcel();
  noFee.amounts[QStringLiteral("edtFYHJ")] = Money();
  ASSERT_NE(FailedCheck(m, noFee), nullptr);
  EXPECT_EQ(FailedCheck(m, noFee)->message, QStringLiteral("请输入费用合计"));
}

TEST(SideChecks, ListsMustHaveAChoiceAndCountsMustBePositive) {
  EntryValues broadband;
  for (const char* name : {"edtLXR", "edtLXDH", "edtZJH", "edtDZ"}) broadband.texts[QLatin1String(name)] = "x";
  broadband.indexes[QStringLiteral("cmbAZLX")] = 0;
  // An index of -1 means nothing was chosen.
  broadband.indexes[QStringLiteral("cmbYYS")] = -1;
  EXPECT_EQ(FailedCheck(BroadbandEntryMember(), broadband)->message, QStringLiteral("请输入运营商"));
  // With both lists unchosen the install-type message wins, so that list is checked before the
  // carrier.
  broadband.indexes[QStringLiteral("cmbAZLX")] = -1;
  EXPECT_EQ(FailedCheck(BroadbandEntryMember(), broadband)->message, QStringLiteral("请选择安装类型"));

  EntryValues led;
  for (const char* name : {"edtLXR", "edtLXDH", "edtDD", "moFBNR"}) led.texts[QLatin1String(name)] = "x";
  led.numbers[QStringLiteral("edtZS")] = 120;
  // edtTS is absent from the numbers, so the count check fails even though edtZS is set.
  EXPECT_EQ(FailedCheck(LedEntryMember(), led)->message, QStringLiteral("请输入发布条数"));
}

// Shows the waybill trimmed to 'SF001', quotes doubled so the remark stays one literal, Chinese
// text unchanged, and 123450 fen written as 1234.5. The columns follow the table's order, not the
// controls' order.
TEST(SideStatements, TheParcelRowWithQuotesChineseTextAndAPlainFee) {
  EntryValues v = FullParcel();
  v.texts[QStringLiteral("edtDH")] = QStringLiteral("  SF001 ");
  v.texts[QStringLiteral("edtSJRXM")] = QStringLiteral("O'Brien");
  v.texts[QStringLiteral("edtSJRDZ")] = QStringLiteral("常州市天宁区");
  v.texts[QStringLiteral("moBZ")] = QStringLiteral("'); drop table tBank; --");
  v.amounts[QStringLiteral("edtFYHJ")] = Money::FromFen(123450);
  EXPECT_EQ(Statement(ParcelEntryMember(), v),
            QStringLiteral("insert into tKJSLRecord(DH,JJRXM,JJRDW,JJRDZ,JJRLXDH,SJRXM,SJRDW,SJRDZ,SJRLXDH,SJSJ,FYHJ,BZ,"
                           "tJMYH_MainID) values('SF001','x','','x','x','O''Brien','','常州市天宁区','x',"
                           "#2026-12-01 09:05:07#,1234.5,'''); drop table tBank; --',7)"));
}

// The broadband row is built with "#" and the LED row with the default quote; only the LED dates
// come out quoted. The install-type index 1 is written as is, while carrier index 2 is written as
// 3. The unset ZDRQ becomes ''.
TEST(SideStatements, BroadbandAndLedWriteIndexesCountsAndTheDialectsDelimiter) {
  EntryValues b;
  b.texts = {{"edtLXR", "张三"}, {"edtLXDH", "13900000000"}, {"edtZJH", "3204"}, {"edtDZ", "路1号"}};
  b.indexes = {{"cmbAZLX", 1}, {"cmbYYS", 2}};
  b.times = {{"dtpSJRQ", kPickUp}};
  EXPECT_EQ(Statement(BroadbandEntryMember(), b, QStringLiteral("#")),
            QStringLiteral("insert into tKDZJ(LXR,LXDH,ZJH,AZNR,tYYYS_MaiID,DD,AZSJ,BZ,tJMYH_MainID) "
                           "values('张三','13900000000','3204',1,3,'路1号',#2026-12-01 09:05:07#,'',7)"));

  EntryValues l;
  l.texts = {{"edtLXR", "李四"}, {"edtLXDH", "139"}, {"edtDD", "广场"}, {"moFBNR", "新店开业"}};
  l.numbers = {{"edtZS", 120}, {"edtTS", 3}};
  l.times = {{"dtpBeginDate", kPickUp}, {"dtpEndDate", kPickUp.addDays(1)}};
  EXPECT_EQ(Statement(LedEntryMember(), l),
            QStringLiteral("insert into tLEDGG(DD,NR,ZS,FBSJ,JSSJ,LXFS,TS,ZDRQ,LXR,tJMYH_MainID) "
                           "values('广场','新店开业',120,'2026-12-01 09:05:07','2026-12-02 09:05:07','139',3,'','李四',7)"));
}

// An emoji has no GBK form, so no bytes are produced. The error names the field by its label and
// reports its control for focusing.
TEST(SideStatements, RefusesTextGbkCannotHoldAndStatementsOverTheBuffer) {
  EntryValues v = FullParcel();
  v.texts[QStringLiteral("edtJJRXM")] = QStringLiteral("Zoë 😀");
  SideStatement s = BuildSideStatement(ParcelEntryMember(), v, 7, "'");
  EXPECT_TRUE(s.gbk.empty());
  EXPECT_EQ(s.error, QStringLiteral("寄件人姓名含有无法识别的字符！"));
  EXPECT_EQ(s.control, QStringLiteral("edtJJRXM"));

  // Chinese counts two bytes a character; doubled quotes count too. The
  // statement of a full parcel is 200-odd bytes: find the longest remark
  // that fits and check that one byte more is refused naming the remark.
  v = FullParcel();
  // Size of a full parcel with an empty remark.
  const size_t base = BuildSideStatement(ParcelEntryMember(), v, 7, "'").gbk.size();
  const int room = static_cast<int>(kMaxStatementBytes - base);
  // Two-byte characters fill the even part of the room and one 'a' the odd byte. For example, with
  // a room of 801 that is 400 characters plus 'a', reaching the limit exactly.
  v.texts[QStringLiteral("moBZ")] = QString(room / 2, QChar(0x5907)) + QString(room % 2, QLatin1Char('a'));
  EXPECT_EQ(BuildSideStatement(ParcelEntryMember(), v, 7, "'").gbk.size(), kMaxStatementBytes);
  // A quote is doubled in the statement, adding two bytes beyond the limit.
  v.texts[QStringLiteral("moBZ")] += QLatin1Char('\'');
  s = BuildSideStatement(ParcelEntryMember(), v, 7, "'");
  EXPECT_TRUE(s.gbk.empty());
  EXPECT_EQ(s.error, QStringLiteral("提交内容过长，请缩短备注！"));
  EXPECT_EQ(s.control, QStringLiteral("moBZ"));
}

}  // namespace
}  // namespace marlo
