/*
 * Defines the three side-service entry members with small builders that fill EntryControl,
 * EntryCheck and StatementColumn values. Each member lists its controls in display order, its
 * checks in the order they are made, and its columns in statement order. Columns and checks refer
 * to controls by objectName, and each member's last column is the account id.
 */
#include "client/records/side/side_entry_member.h"

namespace marlo {

namespace {

using K = EntryControlKind;

// Builds a Text control by default: the name is read as Latin-1, while the label, title and group
// are read as UTF-8.
EntryControl Edit(const char* name, const char* label, const char* title, const char* group = "",
                  int maxChars = 50) {
  EntryControl c;
  c.name = QLatin1String(name);
  c.label = QString::fromUtf8(label);
  c.title = QString::fromUtf8(title);
  c.group = QString::fromUtf8(group);
  c.maxChars = maxChars;
  return c;
}

EntryControl Memo(const char* name, const char* label, const char* title, int maxChars) {
  EntryControl c = Edit(name, label, title, "", maxChars);
  c.kind = K::Memo;
  return c;
}

// Number, Amount and When pass an empty title.
EntryControl Number(const char* name, const char* label, int decimals, const char* format = "") {
  EntryControl c = Edit(name, label, "");
  c.kind = K::Number;
  c.decimals = decimals;
  c.numberFormat = QLatin1String(format);
  return c;
}

// An Amount is a two-decimal Number whose value values() reads through BoxYuan.
EntryControl Amount(const char* name, const char* label, const char* format) {
  EntryControl c = Number(name, label, 2, format);
  c.kind = K::Amount;
  return c;
}

// The control is named after its date picker; Time columns and the stored date-time value use that
// name.
EntryControl When(const char* dateName, const char* timeName, const char* label) {
  EntryControl c = Edit(dateName, label, "");
  c.kind = K::DateTime;
  c.timeName = QLatin1String(timeName);
  return c;
}

// Checks default to NotBlank; columns built by Put default to Text.
EntryCheck Need(const char* control, const char* message, EntryCheckKind kind = EntryCheckKind::NotBlank) {
  return {QLatin1String(control), kind, QString::fromUtf8(message)};
}

StatementColumn Put(const char* column, const char* control, ColumnForm form = ColumnForm::Text) {
  return {QLatin1String(column), QLatin1String(control), form};
}

// Has no control: the statement takes the logged-in account's id.
StatementColumn AccountColumn() { return {QStringLiteral("tJMYH_MainID"), QString(), ColumnForm::Account}; }

}  // namespace

SideEntryMember ParcelEntryMember() {
  SideEntryMember m;
  m.className = QStringLiteral("TAddKJFom");
  m.caption = QStringLiteral("快件收揽");
  m.table = QStringLiteral("tKJSLRecord");
  // The parcel table gets its dates between '#' whatever the server's dialect.
  m.hashDates = true;
  m.focusOnShow = QStringLiteral("edtDH");
  const char* sender = "寄件人信息";
  const char* receiver = "收件人信息";
  m.controls = {Edit("edtDH", "单号：", "单号"),
                Edit("edtJJRXM", "寄件人姓名：", "寄件人姓名", sender),
                Edit("edtJJRDWMC", "单位名称：", "寄件人单位名称", sender),
                Edit("edtJJRDZ", "寄件地址：", "寄件人地址", sender, 100),
                Edit("edtJJRLXDH", "联系电话：", "寄件人联系电话", sender),
                Edit("edtSJRXM", "收件人姓名：", "收件人姓名", receiver),
                Edit("edtSJRDWMC", "单位名称：", "收件人单位名称", receiver),
                Edit("edtSJRDZ", "收件地址：", "收件人地址", receiver, 100),
                Edit("edtSJRLXDH", "联系电话：", "收件人联系电话", receiver),
                When("dtpSJRQ", "dtpSJSJ", "收件时间："),
                Amount("edtFYHJ", "费用合计：", ","),
                Memo("moBZ", "备注：", "备注", 200)};
  // The checks run the receiver's fields before the sender's, not in display order, so with all
  // fields blank the first message asks for the receiver's name. The two company names, the time
  // and the note are not checked.
  m.checks = {Need("edtDH", "请输入单号"),           Need("edtSJRXM", "请输入收件人姓名"),
              Need("edtSJRDZ", "请输入收件人地址"),   Need("edtSJRLXDH", "请输入收件人联系电话"),
              Need("edtJJRXM", "请输入寄件人姓名"),   Need("edtJJRDZ", "请输入寄件人地址"),
              Need("edtJJRLXDH", "请输入寄件人联系电话"),
              Need("edtFYHJ", "请输入费用合计", EntryCheckKind::Positive)};
  // SJSJ names the date picker but takes date and time together; FYHJ writes the amount in yuan in
  // its shortest form, so 12.50 typed is written as 12.5.
  m.columns = {Put("DH", "edtDH"),           Put("JJRXM", "edtJJRXM"),     Put("JJRDW", "edtJJRDWMC"),
               Put("JJRDZ", "edtJJRDZ"),     Put("JJRLXDH", "edtJJRLXDH"), Put("SJRXM", "edtSJRXM"),
               Put("SJRDW", "edtSJRDWMC"),   Put("SJRDZ", "edtSJRDZ"),     Put("SJRLXDH", "edtSJRLXDH"),
               Put("SJSJ", "dtpSJRQ", ColumnForm::Time), Put("FYHJ", "edtFYHJ", ColumnForm::Amount),
               Put("BZ", "moBZ"),            AccountColumn()};
  return m;
}

SideEntryMember BroadbandEntryMember() {
  SideEntryMember m;
  m.className = QStringLiteral("TAddKDZJForm");
  m.caption = QStringLiteral("数据/座机登记");
  m.table = QStringLiteral("tKDZJ");
  EntryControl kind = Edit("cmbAZLX", "安装类型：", "安装类型");
  kind.kind = K::Combo;
  // With ColumnForm::Index these items are written into AZNR as 0, 1 and 2.
  kind.items = {QStringLiteral("座机"), QStringLiteral("宽带"), QStringLiteral("其他（在备注描述）")};
  EntryControl carrier = Edit("cmbYYS", "运营商：", "运营商");
  carrier.kind = K::Combo;
  // Filled from the active carriers on first show, with nothing chosen.
  carrier.carrierItems = true;
  m.controls = {Edit("edtLXR", "联系人：", "联系人"),
                Edit("edtLXDH", "联系电话：", "联系人电话"),
                Edit("edtZJH", "证件号：", "证件号"),
                kind,
                carrier,
                Edit("edtDZ", "地址：", "地址", "", 100),
                When("dtpSJRQ", "dtpSJSJ", "装机时间："),
                Memo("moBZ", "备注：", "备注", 200)};
  // Both combos must have an item chosen; the time and the note are not checked.
  m.checks = {Need("edtLXR", "请输入联系人"),  Need("edtLXDH", "请输入联系人电话"),
              Need("edtZJH", "请输入证件号"),
              Need("cmbAZLX", "请选择安装类型", EntryCheckKind::Chosen),
              Need("cmbYYS", "请输入运营商", EntryCheckKind::Chosen), Need("edtDZ", "请输入地址")};
  // The carrier's list position plus 1 goes into tYYYS_MaiID, so the first carrier listed is
  // written as 1.
  m.columns = {Put("LXR", "edtLXR"),
               Put("LXDH", "edtLXDH"),
               Put("ZJH", "edtZJH"),
               Put("AZNR", "cmbAZLX", ColumnForm::Index),
               Put("tYYYS_MaiID", "cmbYYS", ColumnForm::IndexPlusOne),
               Put("DD", "edtDZ"),
               Put("AZSJ", "dtpSJRQ", ColumnForm::Time),
               Put("BZ", "moBZ"),
               AccountColumn()};
  return m;
}

SideEntryMember LedEntryMember() {
  SideEntryMember m;
  m.className = QStringLiteral("TAddLEDForm");
  m.caption = QStringLiteral("LED广告登记");
  m.table = QStringLiteral("tLEDGG");
  // Both date-time pairs start at the moment of first show.
  m.controls = {Edit("edtLXR", "联系人：", "联系人"),
                Edit("edtLXDH", "联系电话：", "联系电话"),
                Edit("edtDD", "发布地点：", "发布地点", "", 100),
                Edit("edtZDRQ", "针对人群：", "针对人群"),
                Number("edtZS", "发布字数：", 0),
                Number("edtTS", "发布条数：", 0),
                When("dtpBeginDate", "dtpBeginTime", "发布时间："),
                When("dtpEndDate", "dtpEndTime", "结束时间："),
                Memo("moFBNR", "发布内容：", "发布内容", 200)};
  // The Positive checks need counts above 0; edtZDRQ is not checked and goes in as an empty quoted
  // text when left blank.
  m.checks = {Need("edtLXR", "请输入联系人"),   Need("edtLXDH", "请输入联系电话"),
              Need("edtDD", "请输入发布地点"),  Need("moFBNR", "请输入发布内容"),
              Need("edtZS", "请输入发布字数", EntryCheckKind::Positive),
              Need("edtTS", "请输入发布条数", EntryCheckKind::Positive)};
  // Columns have their own order, not the window's: LXFS takes the phone box, and both time
  // columns take their date picker's name.
  m.columns = {Put("DD", "edtDD"),
               Put("NR", "moFBNR"),
               Put("ZS", "edtZS", ColumnForm::Number),
               Put("FBSJ", "dtpBeginDate", ColumnForm::Time),
               Put("JSSJ", "dtpEndDate", ColumnForm::Time),
               Put("LXFS", "edtLXDH"),
               Put("TS", "edtTS", ColumnForm::Number),
               Put("ZDRQ", "edtZDRQ"),
               Put("LXR", "edtLXR"),
               AccountColumn()};
  return m;
}

}  // namespace marlo
