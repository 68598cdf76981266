// The members that list sales and account movements: payments, account
// top-ups, every kind of payment, number sales and card sales.
#include "client/records/paged/members/member_columns.h"
#include "client/records/paged/payment_record_actions.h"

namespace marlo {

using namespace columns;

// Payments of the account: the filter row is phone, carrier, then sub-distributor, and
// BuildCondition appends their terms in that same order after the date range.
RecordMember PaymentRecordMember() {
  RecordMember m;
  m.className = QStringLiteral("TJFReFindForm");
  m.caption = QStringLiteral("缴费记录查询");
  m.dateField = QStringLiteral("JFRQ");
  // PhoneFilter matches AddTelNum by prefix once the typed number is non-empty after trimming.
  // SubFilter always adds an account term, either this account or its sub-distributors.
  m.filters = {PhoneFilter("AddTelNum"), CarrierFilter(), SubFilter()};
  // The count and page request codes of this member; the side-service members derive the page code
  // as count code + 1, but these are set one by one.
  m.countCode = 156;
  m.pageCode = 154;
  m.appendAccount = false;
  m.summary = SummaryKind::ServerText;
  m.layoutFile = QStringLiteral("CLI_GETJFRECORD.ini");
  m.exportName = QStringLiteral("缴费记录");
  // Each row is coloured by RecordRowColour from its TrjnType and Type cells.
  m.colourRows = true;
  // The Type column shows the payment wording by range, e.g. Type 2 falls in 1..3 and reads 正在缴费,
  // Type 5 falls in 4..6 and reads 缴费成功.
  m.columns = {PageTotal(Col("AddTelNum", "手机号码")),
               Sum(Money("JFJE", "实付金额")),
               NoSort(Sum(Money("MZ", "面值"))),
               Sum(Money("SXF", "手续费")),
               Money("ZHYE", "账户余额"),
               Centred(Col("TypeName", "流水类型")),
               Count(Col("JFRQ", "缴费日期"), "本页记录：0"),
               Keys(Col("Type", "缴费确认"), PaymentStates()),
               LocalOrRemote(),
               Col("YYSName", "运营商"),
               Col("XM", "分销商"),
               NoSort(Col("CusName", "客户姓名")),
               NoSort(Col("CardGSD", "归属地")),
               NoSort(Col("CardType", "卡类型")),
               NoSort(Money("CusTelYE", "客户手机余额")),
               Col("Memo", "备注"),
               Col("CityName", "所充城市"),
               Sum(Money("DISCOUNT", "佣金"))};
  // Called at the end of the TRecordForm constructor; it shows the print button and, with the
  // reversal right, tbnFX.
  m.attachActions = AttachPaymentRecordActions;
  return m;
}

// Account top-ups: the only member here that names a RecordCall instead of count and page codes.
RecordMember TopUpRecordMember() {
  RecordMember m;
  m.className = QStringLiteral("TCZReFindForm");
  m.caption = QStringLiteral("充值记录");
  m.dateField = QStringLiteral("CZRQ");
  // The only filter is the sub-distributor one, so the condition is the CZRQ range plus an account
  // term.
  m.filters = {SubFilter()};
  m.call = RecordCall::CZ;
  m.appendAccount = false;
  m.summary = SummaryKind::Amount;
  m.layoutFile = QStringLiteral("CLI_GETCZRECORD.ini");
  // Passed to restoreLayout when the window is first shown, together with the saved layout file.
  m.layoutParts.visible = true;
  // Saved on every close, even when the layout file does not yet exist.
  m.layoutSave = LayoutSave::Always;
  m.exportName = QStringLiteral("充值记录");
  // The amount column is summed, with 合计：0.00 as its text before any page is loaded.
  m.columns = {Sum(Money("CZJE", "充值金额"), "合计：0.00"), Money("ZHYE", "账户余额"), Col("TypeName", "流水类型"),
               Col("CZRQ", "充值日期"), Col("XM", "分销商"), Col("Memo", "备注")};
  return m;
}

RecordMember AllPaymentsRecordMember() {
  RecordMember m;
  m.className = QStringLiteral("TOtherPayReForm");
  m.caption = QStringLiteral("所有费用代缴记录查询");
  m.dateField = QStringLiteral("JFRQ");
  // The pay-item filter adds tTradeKind_MainID of the chosen item; its first entry 全部 adds
  // nothing.
  m.filters = {{FilterKind::PayItem, QStringLiteral("缴费项目："), QStringLiteral("cmbJFXM"), {}, false}, SubFilter()};
  m.countCode = 163;
  m.pageCode = 164;
  m.appendAccount = false;
  m.summary = SummaryKind::ServerText;
  m.layoutFile = QStringLiteral("CLI_ALLJFRECORD.ini");
  m.exportName = QStringLiteral("所有缴费记录");
  m.colourRows = true;
  // Uses the same payment-state wording as the payment member, but KindName leads instead of the
  // phone number.
  m.columns = {PageTotal(Col("KindName", "交易项目")),
               Col("PayAccount", "交易账号"),
               Sum(Money("JFJE", "交易金额")),
               Sum(Money("SXF", "手续费")),
               Money("ZHYE", "账户余额"),
               Col("TypeName", "流水类型"),
               Count(Col("JFRQ", "交易日期"), "本页记录：0"),
               Keys(Col("Type", "交易状态"), PaymentStates()),
               LocalOrRemote(),
               Col("XM", "分销商"),
               Col("Memo", "备注"),
               Sum(Money("MZ", "面值")),
               Sum(Money("DISCOUNT", "佣金"))};
  return m;
}

// Number sales: filtered by PhoneNum prefix and carrier only, so no account term comes from the
// condition. appendAccount keeps whatever RecordMember sets by default.
RecordMember NumberRecordMember() {
  RecordMember m;
  m.className = QStringLiteral("TFindAddPhoneForm");
  m.caption = QStringLiteral("空中选号记录");
  m.dateField = QStringLiteral("JFRQ");
  m.filters = {PhoneFilter("PhoneNum"), CarrierFilter()};
  m.countCode = 167;
  m.pageCode = 168;
  m.summary = SummaryKind::Amount;
  m.layoutFile = QStringLiteral("CLI_FindAddPhone.ini");
  m.exportName = QStringLiteral("空中选号记录");
  m.colourRows = true;
  m.columns = {PageTotal(Col("PhoneNum", "号码")),
               Sum(Money("JFJE", "交易金额")),
               Money("ZHYE", "账户余额"),
               Col("TypeName", "流水类型"),
               Count(Col("JFRQ", "交易日期"), "本页记录：0"),
               Keys(Col("Type", "交易状态"), SaleStates()),
               Col("XM", "分销商"),
               Col("CusName", "客户姓名"),
               Col("PhoneType", "套餐"),
               Col("ZJH", "证件号"),
               Col("Adress", "地址"),
               Col("LXTel", "联系电话"),
               Col("SIMNO", "SIM卡号"),
               Col("Memo", "备注")};
  return m;
}

// Card sales: the card-kind list is the only filter, so the condition is the JFRQ range and at
// most a CardKind term.
RecordMember CardRecordMember() {
  RecordMember m;
  m.className = QStringLiteral("TFindMoneyCardRecordForm");
  m.caption = QStringLiteral("充值卡、游戏点卡记录");
  m.dateField = QStringLiteral("JFRQ");
  // Index 1 (充值卡) sends CardKind = 0 and index 2 (游戏点卡) sends CardKind = 1; index 0 sends nothing.
  m.filters = {{FilterKind::CardKind, QStringLiteral("卡类型："), QStringLiteral("cmbType"), {}, false}};
  m.countCode = 172;
  m.pageCode = 173;
  m.summary = SummaryKind::Amount;
  m.layoutFile = QStringLiteral("CLI_FindMoneyCardRecord.ini");
  m.exportName = QStringLiteral("充值卡记录");
  m.colourRows = true;
  m.columns = {Col("CardTypeName", "卡类型"),
               Sum(Money("JFJE", "交易金额")),
               Money("CardMoney", "面值"),
               Col("CardNo", "卡号"),
               Col("PW", "卡密"),
               Sum(Money("SXF", "手续费")),
               Money("ZHYE", "账户余额"),
               Col("TypeName", "流水类型"),
               Count(Col("JFRQ", "交易日期"), "本页记录：0"),
               Keys(Col("Type", "交易状态"), SaleStates()),
               LocalOrRemote(),
               Col("XM", "分销商"),
               Col("Memo", "备注")};
  return m;
}

}  // namespace marlo
