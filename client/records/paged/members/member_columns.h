// Short builders for the record grids' column lists and the key lists the
// members share.
#pragma once

#include <vector>

#include "client/platform/grid/data_grid.h"
#include "client/records/paged/record_member.h"

namespace marlo::columns {

inline GridColumn Col(const char* field, const char* title) {
  GridColumn c;
  c.field = QString::fromUtf8(field);
  c.title = QString::fromUtf8(title);
  return c;
}
inline GridColumn Money(const char* field, const char* title) {
  GridColumn c = Col(field, title);
  c.displayFormat = QStringLiteral("0.00");
  c.alignment = Qt::AlignRight | Qt::AlignVCenter;
  return c;
}
inline GridColumn Footer(GridColumn c, GridFooter kind, const char* format) {
  c.footer = kind;
  c.footerFormat = QString::fromUtf8(format);
  return c;
}
inline GridColumn Sum(GridColumn c, const char* format = "0.00") { return Footer(std::move(c), GridFooter::Sum, format); }
inline GridColumn Count(GridColumn c, const char* text) { return Footer(std::move(c), GridFooter::Count, text); }
inline GridColumn PageTotal(GridColumn c) { return Footer(std::move(c), GridFooter::Text, "本页合计："); }
inline GridColumn Keys(GridColumn c, std::vector<GridKeyRange> keys) {
  c.keyList = std::move(keys);
  return c;
}
inline GridColumn Hidden(GridColumn c) {
  c.visible = false;
  return c;
}
inline GridColumn NoSort(GridColumn c) {
  c.sortable = false;
  return c;
}
inline GridColumn Centred(GridColumn c) {
  c.alignment = Qt::AlignCenter;
  return c;
}

// Type of a sale: the payment windows' wording and the number and card windows'.
inline std::vector<GridKeyRange> PaymentStates() {
  return {{-1, -1, QStringLiteral("缴费失败")}, {0, 0, QStringLiteral("等待处理")},
          {1, 3, QStringLiteral("正在缴费")}, {4, 6, QStringLiteral("缴费成功")}};
}
inline std::vector<GridKeyRange> SaleStates() {
  return {{-1, -1, QStringLiteral("缴费失败")}, {0, 0, QStringLiteral("处理中")},
          {1, 3, QStringLiteral("已处理")}, {4, 6, QStringLiteral("缴费成功")}};
}
inline GridColumn LocalOrRemote() {
  return Hidden(Keys(Col("LocalOrRemot", "本地/异地"), {{0, 0, QStringLiteral("本地")}, {1, 1, QStringLiteral("异地")}}));
}
// The carriers and states of broadband/landline and data-service requests.
inline GridColumn RequestCarrier() {
  return Keys(Col("tYYYS_MaiID", "运营商"), {{1, 1, QStringLiteral("移动")}, {2, 2, QStringLiteral("联通")},
                                           {3, 3, QStringLiteral("电信")}, {4, 4, QStringLiteral("网通")}});
}
inline GridColumn RequestState() {
  return Keys(Col("State", "状态"), {{-1, -1, QStringLiteral("失败")}, {0, 0, QStringLiteral("等待处理")},
                                   {1, 1, QStringLiteral("处理中")}, {2, 2, QStringLiteral("成功")}});
}

// Filter controls.
inline FilterControl PhoneFilter(const char* column) {
  return {FilterKind::Phone, QStringLiteral("手机号码："), QStringLiteral("edtTel"), QString::fromUtf8(column), false};
}
inline FilterControl CarrierFilter() { return {FilterKind::Carrier, QStringLiteral("运营商："), QStringLiteral("cmbYYS"), {}, false}; }
inline FilterControl SubFilter() {
  return {FilterKind::SubDistributor, QString(), QStringLiteral("cmbXXFXS"), {}, false};
}
inline FilterControl LikeFilter(const char* objectName, const char* label, const char* column, bool untrimmed = false) {
  return {FilterKind::Like, QString::fromUtf8(label), QString::fromUtf8(objectName), QString::fromUtf8(column), untrimmed};
}

}  // namespace marlo::columns
