// The key lists and filter controls the record members share (the column
// builders are the grids', in client/platform/grid/grid_columns.h).
#pragma once

#include <vector>

#include "client/platform/grid/grid_columns.h"
#include "client/records/paged/record_member.h"

namespace marlo::columns {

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
