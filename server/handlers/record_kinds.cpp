/*
 * Builds the table of record kinds behind the record windows. Each kind gives its count and page
 * command codes, the table it lists, a scope that keeps rows to the caller through the ?1
 * parameter, its columns and order, the expression summed in fen and the style of the summary
 * line. MakeKinds fills the list once. RecordKinds keeps it in a function-local static, and the
 * two lookups scan it by command code for the count and page handlers and their registration.
 */
#include "server/handlers/record_kinds.h"

namespace marlo::topupd {

namespace {

using namespace column_types;

// An agent sees its own records and those of its sub-distributors; the
// windows' "下 线" filter picks the latter by ParMainID.
#define OWN_OR_SUB "(tJMYH_MainID = ?1 OR ParMainID = ?1)"
// ?1 is a numbered parameter, so the one bound account id fills both places in OWN_OR_SUB.
#define OWN "tJMYH_MainID = ?1"

// Amounts in fen from the yuan the list shows.
constexpr const char* kSaleAmount = "CAST(round(JFJE * 100) AS INTEGER)";

// The ids every sale record carries for colouring, reversal and follow-up.
std::vector<ColumnSpec> WithSaleIds(std::vector<ColumnSpec> columns) {
  // The five id columns are appended after the window's own columns, so they always come last in
  // the column order. The vector is taken by value and returned extended.
  for (ColumnSpec c : {ColumnSpec{"TrjnType", kInt}, ColumnSpec{"tYYS_MainID", kInt},
                       ColumnSpec{"tJMYH_MainID", kInt}, ColumnSpec{"ParMainID", kInt},
                       ColumnSpec{"MainID", kInt}}) {
    columns.push_back(c);
  }
  return columns;
}

// Each code appears in one kind only. Both lookups return the first match, so a repeated code
// would hide the later kind.
std::vector<RecordKind> MakeKinds() {
  // The amount expressions turn the yuan shown in the list into whole fen with round. For example,
  // JFJE 12.5 gives 1250. The last kind has countCode 0 and a fixed page size of 50, so it has no
  // count command and its pages hold at most 50 rows.
  std::vector<RecordKind> kinds;
  // Phone top-ups (payment record window, the network check's follow-up).
  kinds.push_back(
      {156, 154,
       {"tJFRecord", OWN_OR_SUB " AND SaleKind = 0",
        WithSaleIds({{"AddTelNum", kText, 50}, {"JFJE", kMoney}, {"MZ", kMoney}, {"SXF", kMoney},
                     {"ZHYE", kMoney}, {"TypeName", kText, 50}, {"JFRQ", kTime}, {"Type", kInt},
                     {"LocalOrRemot", kInt}, {"YYSName", kText, 50}, {"XM", kText, 50},
                     {"CusName", kText, 50}, {"CardGSD", kText, 60}, {"CardType", kText, 60},
                     {"CusTelYE", kMoney}, {"Memo", kText, 255}, {"CityName", kText, 50},
                     {"DISCOUNT", kMoney}, {"tCity_MainID", kInt}}),
        "JFRQ DESC, MainID DESC"},
       kSaleAmount, SummaryStyle::Amount});
  // Every sale and return of every kind (all-payments window). Top-ups have
  // no item: their kind of transaction names them.
  kinds.push_back(
      {163, 164,
       {"tJFRecord", OWN_OR_SUB,
        WithSaleIds({{"KindName", kText, 50, "CASE WHEN KindName = '' THEN TypeName ELSE KindName END"},
                     {"PayAccount", kText, 50, "CASE WHEN PayAccount = '' THEN AddTelNum ELSE PayAccount END"},
                     {"JFJE", kMoney}, {"SXF", kMoney}, {"ZHYE", kMoney}, {"TypeName", kText, 50},
                     {"JFRQ", kTime}, {"Type", kInt}, {"LocalOrRemot", kInt}, {"XM", kText, 50},
                     {"Memo", kText, 255}, {"MZ", kMoney}, {"DISCOUNT", kMoney},
                     {"AddTelNum", kText, 50}, {"tTradeKind_MainID", kInt}, {"SaleKind", kInt}}),
        "JFRQ DESC, MainID DESC"},
       kSaleAmount, SummaryStyle::Amount});
  // Numbers for sale: the public stock and the caller's own numbers.
  kinds.push_back(
      {165, 166,
       {"tPhoneNum", "(PhoneKind = 0 OR tJMYH_MainID = ?1)",
        {{"PhoneNum", kText, 20}, {"YPrice", kMoney}, {"Price", kMoney}, {"PhoneKind", kInt},
         {"YYSName", kText, 50}, {"PhoneType", kText, 60}, {"BZ", kText, 255}, {"IsJP", FieldType::Boolean},
         {"JPEndTime", kTime}, {"SIMNO", kText, 60}, {"State", kInt}, {"tYYS_MainID", kInt},
         {"tJMYH_MainID", kInt}, {"MainID", kInt}},
        "PhoneNum"},
       nullptr, SummaryStyle::CountOnly});
  // Number-card sales.
  kinds.push_back(
      {167, 168,
       {"tJFRecord", OWN_OR_SUB " AND SaleKind = 7",
        WithSaleIds({{"PhoneNum", kText, 20}, {"JFJE", kMoney}, {"MZ", kMoney}, {"ZHYE", kMoney},
                     {"TypeName", kText, 50}, {"JFRQ", kTime}, {"Type", kInt}, {"XM", kText, 50},
                     {"CusName", kText, 60}, {"PhoneType", kText, 60}, {"ZJH", kText, 30},
                     {"Adress", kText, 100}, {"LXTel", kText, 30}, {"SIMNO", kText, 60},
                     {"Memo", kText, 255}, {"LocalOrRemot", kInt}, {"AddTelNum", kText, 50}}),
        "JFRQ DESC, MainID DESC"},
       kSaleAmount, SummaryStyle::Amount});
  // Messages to the network and their answers.
  kinds.push_back(
      {169, 170,
       {"tLeaveMes", OWN,
        {{"MesType", kInt}, {"LeaveTime", kTime}, {"MesTitle", kText, 120},
         {"LeaveMes", kText, 255}, {"HFMes", kText, 255}, {"HFTime", kTime},
         {"tJMYH_MainID", kInt}, {"MainID", kInt}},
        "LeaveTime DESC, MainID DESC"},
       nullptr, SummaryStyle::CountOnly});
  // Recharge-card and game-card sales.
  kinds.push_back(
      {172, 173,
       {"tJFRecord", OWN_OR_SUB " AND SaleKind = 9",
        WithSaleIds({{"CardTypeName", kText, 50}, {"JFJE", kMoney}, {"CardMoney", kMoney},
                     {"CardNo", kText, 50}, {"PW", kText, 50}, {"SXF", kMoney}, {"ZHYE", kMoney},
                     {"TypeName", kText, 50}, {"JFRQ", kTime}, {"Type", kInt},
                     {"LocalOrRemot", kInt}, {"XM", kText, 50}, {"Memo", kText, 255},
                     {"CardKind", kInt}, {"MZ", kMoney}}),
        "JFRQ DESC, MainID DESC"},
       kSaleAmount, SummaryStyle::Amount});
  // Express parcels taken in at the counter.
  kinds.push_back(
      {179, 180,
       {"tKJSLRecord", OWN,
        {{"DH", kText, 50}, {"FYHJ", kMoney}, {"JJRXM", kText, 50}, {"JJRDW", kText, 100},
         {"JJRLXDH", kText, 50}, {"JJRDZ", kText, 200}, {"SJRXM", kText, 50},
         {"SJRDW", kText, 100}, {"SJRDZ", kText, 200}, {"SJRLXDH", kText, 50}, {"SJSJ", kTime},
         {"DJSJ", kTime}, {"BZ", kText, 255}, {"tJMYH_MainID", kInt}, {"MainID", kInt}},
        "SJSJ DESC, MainID DESC"},
       "CAST(round(FYHJ * 100) AS INTEGER)", SummaryStyle::Fee});
  // Broadband/landline requests (YWKind 0) and data-service orders (YWKind 1).
  kinds.push_back(
      {181, 182,
       {"tKDZJ", OWN,
        {{"YWKind", kInt}, {"LXR", kText, 50}, {"LXDH", kText, 50}, {"ZJH", kText, 30},
         {"AZNR", kInt}, {"tYYYS_MaiID", kInt}, {"DD", kText, 200}, {"AZSJ", kTime},
         {"State", kInt}, {"BZ", kText, 255}, {"DJSJ", kTime}, {"YWTel", kText, 50},
         {"YWLX", kText, 60}, {"tJFRecord_MainID", kInt}, {"tJMYH_MainID", kInt},
         {"MainID", kInt}},
        "DJSJ DESC, MainID DESC"},
       nullptr, SummaryStyle::CountOnly});
  // LED advertisements.
  kinds.push_back(
      {183, 184,
       {"tLEDGG", OWN,
        {{"LXR", kText, 50}, {"LXFS", kText, 50}, {"DD", kText, 200}, {"NR", kText, 255},
         {"ZS", kReal}, {"TS", kReal}, {"FBSJ", kTime}, {"JSSJ", kTime}, {"ZDRQ", kText, 100},
         {"DJSJ", kTime}, {"tJMYH_MainID", kInt}, {"MainID", kInt}},
        "DJSJ DESC, MainID DESC"},
       nullptr, SummaryStyle::CountOnly});
  // Money put into the account and moved to sub-distributors.
  kinds.push_back(
      {157, 153,
       {"tCZRecord", OWN_OR_SUB,
        {{"CZJE", kMoney}, {"ZHYE", kMoney}, {"TypeName", kText, 50}, {"CZRQ", kTime},
         {"XM", kText, 50}, {"Memo", kText, 255}, {"TrjnType", kInt}, {"CZKind", kInt},
         {"tJMYH_MainID", kInt}, {"ParMainID", kInt}, {"MainID", kInt}},
        "CZRQ DESC, MainID DESC"},
       "CAST(round(CZJE * 100) AS INTEGER)", SummaryStyle::Amount});
  // The payment window's list: the caller's own top-ups of today, the 50 latest.
  kinds.push_back(
      {0, 176,
       {"tJFRecord", OWN " AND SaleKind = 0 AND JFRQ >= date('now', 'localtime')",
        {{"AddTelNum", kText, 50}, {"JFJE", kMoney}, {"SXF", kMoney}, {"ZHYE", kMoney},
         {"CusName", kText, 50}, {"CusTelYE", kMoney}, {"JFRQ", kTime}, {"Type", kInt},
         {"TypeName", kText, 50}, {"TrjnType", kInt}, {"tYYS_MainID", kInt}, {"MainID", kInt}},
        "JFRQ DESC, MainID DESC", {}, {"tJMYH_MainID"}},
       kSaleAmount, SummaryStyle::Amount, 50});
  // The kinds are returned in the order they were added, which is the order the lookups scan.
  return kinds;
}

#undef OWN_OR_SUB
#undef OWN

}  // namespace

// Built on first call and never changed afterwards. The pointers that RecordKindOfCount and
// RecordKindOfPage return therefore stay valid for the whole run of the program.
const std::vector<RecordKind>& RecordKinds() {
  static const std::vector<RecordKind> kinds = MakeKinds();
  return kinds;
}

// The zero test keeps code 0 from matching the kind that is only paged. Without it, a request with
// code 0 would count the payment window's list.
const RecordKind* RecordKindOfCount(int32_t code) {
  for (const RecordKind& k : RecordKinds()) {
    if (k.countCode != 0 && k.countCode == code) return &k;
  }
  return nullptr;
}

// Every kind has a page code, so no zero test is needed. Returns nullptr for a code that no kind
// pages.
const RecordKind* RecordKindOfPage(int32_t code) {
  for (const RecordKind& k : RecordKinds()) {
    if (k.pageCode == code) return &k;
  }
  return nullptr;
}

}  // namespace marlo::topupd
