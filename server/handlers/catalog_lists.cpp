/*
 * Builds each catalog's ListSpec once, as a function-local static, and returns it by reference, so
 * that HandleList can take these functions as template arguments and every request shares one
 * spec. Each spec names a table or view, a condition, the columns with their types and text
 * widths, and the order of the rows. A condition of "1" selects every row, including inactive
 * ones, which the columns then show through their flags. Only CardTypeList filters on IsActive,
 * and only GoodsList refers to a bound parameter (?1).
 */
#include "server/handlers/catalog_lists.h"

namespace marlo::topupd {

using namespace column_types;

const ListSpec& CarrierList() {
  static const ListSpec list{
      "tYYS", "1",
      {{"MainID", kInt}, {"YYSName", kText, 50}, {"IsActive", kFlag}, {"IsOnline", kFlag},
       {"BZ", kText, 255}},
      "MainID"};
  return list;
}

// Includes inactive items, since the condition is "1"; the client tells them apart by the IsActive
// column.
const ListSpec& PaymentItemList() {
  static const ListSpec list{
      "tTradeKind", "1",
      {{"MainID", kInt}, {"KindName", kText, 50}, {"Type", kInt}, {"IsActive", kFlag},
       {"BZ", kText, 255}, {"KindMemo", kText, 255}, {"Unit", kText, 20},
       {"CusPrice", kMoney}, {"SXF", kMoney}},
      "MainID"};
  return list;
}

// Only the types on sale: a type taken off sale would be offered and refused.
const ListSpec& CardTypeList() {
  static const ListSpec list{
      "tCardType", "IsActive = 1",
      {{"MainID", kInt}, {"CardTypeName", kText, 50}, {"CardKind", kInt}, {"JEXZ", kText, 100},
       {"BZ", kText, 255}, {"IsActive", kFlag}, {"tYYS_MainID", kInt}},
      "MainID"};
  return list;
}

const ListSpec& CityList() {
  static const ListSpec list{
      "tCity", "1", {{"MainID", kInt}, {"CityName", kText, 50}, {"IsLocal", kFlag}}, "MainID"};
  return list;
}

// Ordering by carrier before id keeps each carrier's plans together.
const ListSpec& PlanList() {
  static const ListSpec list{
      "tYYSTC", "1",
      {{"MainID", kInt}, {"tYYS_MainID", kInt}, {"TCName", kText, 60}, {"BZ", kText, 255},
       {"IsActive", kFlag}},
      "tYYS_MainID, MainID"};
  return list;
}

// Ordered the same way as PlanList, carrier first. JG is sent as money, while command 18 charges
// the JGFen column of the same table.
const ListSpec& BusinessTypeList() {
  static const ListSpec list{
      "tSJYELX", "1",
      {{"MainID", kInt}, {"tYYS_MainID", kInt}, {"YWMC", kText, 60}, {"MS", kText, 255},
       {"JG", kMoney}, {"IsActive", kFlag}},
      "tYYS_MainID, MainID"};
  return list;
}

const ListSpec& BankList() {
  static const ListSpec list{"tBank", "1", {{"MainID", kInt}, {"BankName", kText, 50}}, "MainID"};
  return list;
}

const ListSpec& GoodsList() {
  // Rows match when the caller holds the goods or they are public. A public item held by the
  // caller matches on both terms but still appears once, since this is a single WHERE on the view.
  static const ListSpec list{
      "vJMYH_Good", "tJMYH_MainID = ?1 OR IsGoodPub = 1",
      {{"MainID", kInt},        {"tJMYH_MainID", kInt},  {"YYZH", kText, 20},
       {"XM", kText, 50},       {"GoodType", kInt},      {"GoodNo", kText, 50},
       {"GoodName", kText, 100}, {"GoodPP", kText, 50},  {"GoodGG", kText, 50},
       {"GoodPJ", kText, 100},  {"GoodColor", kText, 20}, {"GoodUnit", kText, 20},
       {"Num", kReal},          {"GoodBXNX", kText, 20}, {"GoodBZQ", kText, 20},
       {"GoodHY", kMoney},      {"GoodSail", kMoney},    {"GoodDB", kMoney},
       {"GoodPF", kMoney},      {"GoodBZ", kText, 255},  {"IsActive", kFlag},
       {"IsGoodPub", kFlag}},
      "MainID",
      {"vJMYH_Good", "tGood", "tJMYH"}};
  return list;
}

}  // namespace marlo::topupd
