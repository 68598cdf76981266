// The members that list messages and the side services registered at the
// counter: parcels, broadband/landline requests, LED advertisements and data
// services.
#include "client/records/paged/members/member_columns.h"
#include "client/records/side/side_entry_form.h"

namespace marlo {

using namespace columns;

namespace {

// The side-service windows: their own tables, the account appended by the
// library, a layout file they only read.
RecordMember SideService(const char* className, const char* caption, int countCode) {
  RecordMember m;
  m.className = QString::fromUtf8(className);
  m.caption = QString::fromUtf8(caption);
  m.countCode = countCode;
  // Each side service holds two adjacent codes: parcels 179/180, both request kinds 181/182, LED
  // 183/184.
  m.pageCode = countCode + 1;
  m.summary = SummaryKind::CountOnly;
  // Shown in labRecordJE from the moment the window is built, before any count.
  m.initialSummary = QStringLiteral("总记录数： 0");
  // FormClose never writes the layout for these windows, whatever the file holds.
  m.layoutSave = LayoutSave::Never;
  return m;
}

RecordMember RequestMember(const char* className, const char* caption, int requestKind) {
  // Broadband/landline and data services both use codes 181/182; only the YWKind in the condition
  // tells them apart.
  RecordMember m = SideService(className, caption, 181);
  m.dateField = QStringLiteral("DJSJ");
  // Replaces the plain date opening of BuildCondition: with requestKind 1 the condition starts "
  // YWKind=1 and DJSJ >= " followed by the quoted begin day. The prefix names DJSJ itself,
  // matching the date field set above.
  m.datePrefix = QStringLiteral("  YWKind=%1 and DJSJ >= ").arg(requestKind);
  // Inserted trimmed: leading and trailing spaces are dropped before the LXR prefix match.
  m.filters = {LikeFilter("edtJJR", "联系人：", "LXR")};
  // Both kinds share one table, so they share its layout file as well.
  m.layoutFile = QStringLiteral("CLI_KDZJRecord.ini");
  m.exportName = QStringLiteral("宽带座机业务记录");
  return m;
}

}  // namespace

// No filters, so the condition is only the LeaveTime range.
RecordMember MessageRecordMember() {
  RecordMember m;
  m.className = QStringLiteral("TLeaveMesRecordForm");
  m.caption = QStringLiteral("留言记录查询");
  m.dateField = QStringLiteral("LeaveTime");
  m.countCode = 169;
  m.pageCode = 170;
  m.summary = SummaryKind::CountOnly;
  m.layoutFile = QStringLiteral("CLI_LeaveMesRecord.ini");
  m.exportName = QStringLiteral("留言记录");
  // MesType 0 reads 普通留言 and 1 reads 预存款留言; this column cannot be sorted.
  m.columns = {NoSort(Keys(Col("MesType", "留言类别"),
                           {{0, 0, QStringLiteral("普通留言")}, {1, 1, QStringLiteral("预存款留言")}})),
               Count(Col("LeaveTime", "留言时间"), "记录合计：0"), Col("MesTitle", "标题"), Col("LeaveMes", "留言内容"),
               Col("HFMes", "回复内容")};
  return m;
}

RecordMember ParcelRecordMember() {
  RecordMember m = SideService("TKJRecordForm", "快递管理", 179);
  m.dateField = QStringLiteral("SJSJ");
  // All three boxes insert the text as typed, spaces included, but only once its trimmed form is
  // non-empty.
  m.filters = {LikeFilter("edtDH", "单号：", "DH", true), LikeFilter("edtSJR", "收件人：", "SJRXM", true),
               LikeFilter("edtJJR", "寄件人：", "JJRXM", true)};
  // Replaces the count-only summary of SideService with a fee summary; both summary texts below
  // are overridden to match.
  m.summary = SummaryKind::Fee;
  m.initialSummary = QStringLiteral("总记录数： 0, 费用合计： 0");
  // Shown in labRecordJE when fetching a page fails, after the failure message.
  m.pageFailureSummary = QStringLiteral("总记录数： 0, 费用合计：0");
  m.layoutFile = QStringLiteral("CLI_KJRecord.ini");
  m.exportName = QStringLiteral("快递记录");
  // With both a caption and an opener, ToolButton4 is shown with this text and opens the parcel
  // entry window parented to this form.
  m.registrationCaption = QStringLiteral("快件登记");
  m.openRegistration = [](QWidget* parent) { OpenSideEntry(ParcelEntryMember(), parent); };
  m.columns = {Col("DH", "单号"),
               Sum(columns::Money("FYHJ", "费用合计")),
               Count(Col("JJRXM", "寄件人姓名"), "记录数：0"),
               Col("JJRDW", "寄件人单位"),
               Col("JJRLXDH", "寄件人联系电话"),
               Col("JJRDZ", "寄件人地址"),
               Col("SJRXM", "收件人姓名"),
               Col("SJRDW", "收件人单位"),
               Col("SJRDZ", "收件人地址"),
               Col("SJRLXDH", "收件人联系电话"),
               Col("SJSJ", "收件时间"),
               Col("DJSJ", "系统登记时间"),
               Col("BZ", "备注")};
  return m;
}

RecordMember BroadbandRecordMember() {
  // Request kind 0: the condition starts with YWKind=0.
  RecordMember m = RequestMember("TKDZJRecordForm", "宽带/座机登记记录", 0);
  m.registrationCaption = QStringLiteral("业务登记");
  m.openRegistration = [](QWidget* parent) { OpenSideEntry(BroadbandEntryMember(), parent); };
  m.columns = {Count(Col("LXR", "联系人"), "记录数：0"),
               Col("LXDH", "联系电话"),
               Col("ZJH", "证件号"),
               Keys(Col("AZNR", "业务类型"), {{0, 0, QStringLiteral("座机")}, {1, 1, QStringLiteral("宽带")},
                                          {2, 2, QStringLiteral("其他")}}),
               RequestCarrier(),
               Col("DD", "安装地点"),
               Col("AZSJ", "安装时间"),
               RequestState(),
               Col("BZ", "备注"),
               Col("DJSJ", "系统登记时间")};
  return m;
}

RecordMember LedRecordMember() {
  RecordMember m = SideService("TLEDGGRecordForm", "LED广告业务", 183);
  m.dateField = QStringLiteral("DJSJ");
  m.filters = {LikeFilter("edtJJR", "联系人：", "LXR")};
  m.layoutFile = QStringLiteral("CLI_LEDGGRecord.ini");
  m.exportName = QStringLiteral("LED广告业务记录");
  m.registrationCaption = QStringLiteral("广告登记");
  m.openRegistration = [](QWidget* parent) { OpenSideEntry(LedEntryMember(), parent); };
  m.columns = {Count(Col("LXR", "联系人"), "记录数：0"), Col("LXFS", "联系电话"), Col("DD", "发布地点"),
               Col("NR", "发布内容"), Col("ZS", "字数"), Col("TS", "条数"), Col("FBSJ", "发布时间"),
               Col("JSSJ", "结束时间"), Col("ZDRQ", "针对人群"), Col("DJSJ", "登记时间")};
  return m;
}

RecordMember DataServiceRecordMember() {
  // Request kind 1. No registration caption or opener is set here.
  RecordMember m = RequestMember("TSJYWRecordForm", "数据业务记录", 1);
  m.columns = {Col("YWTel", "业务号码"), Col("YWLX", "业务类型"),  NoSort(RequestState()), RequestCarrier(),
               Col("DD", "生效时间"),    Hidden(Col("AZSJ", "生效时间")), Col("BZ", "备注"),
               Col("DJSJ", "系统登记时间")};
  return m;
}

}  // namespace marlo
