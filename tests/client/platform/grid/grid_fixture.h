// A small page of payment records and the grid columns of the payment
// window that show it, for the record grid's tests.
#pragma once

#include <QApplication>

#include <memory>
#include <vector>

#include "client/platform/grid/data_grid.h"
#include "common/dataset.h"

namespace marlo::test {

// Fields: AddTelNum, JFJE (currency), MZ (float), Type, TrjnType, YYSName,
// tYYS_MainID, JFRQ. Rows in this loaded order:
//   13800000001  -30.5  -30.0  4  1  移动  1
//   13900000002  -100   -100   -1 0  联通  2
//   13700000003  -20.25 -20    0  3  电信  3
inline void FillPayments(DataSet& data) {
  data.close();
  data.setFields({{"AddTelNum", FieldType::Text, 20, {}},
                  {"JFJE", FieldType::Currency, 0, {}},
                  {"MZ", FieldType::Float, 0, {}},
                  {"Type", FieldType::Integer, 0, {}},
                  {"TrjnType", FieldType::Integer, 0, {}},
                  {"YYSName", FieldType::Text, 20, {}},
                  {"tYYS_MainID", FieldType::Integer, 0, {}},
                  {"JFRQ", FieldType::DateTime, 0, {}}});
  data.open();
  const auto money = [](double v) { return Value{*Currency::fromDouble(v)}; };
  const auto day = [](int d) { return Value{*DateTime::fromParts(2024, 5, d, 10, 30)}; };
  data.appendRow({std::string("13800000001"), money(-30.5), -30.0, std::int64_t{4}, std::int64_t{1},
                  std::string("移动"), std::int64_t{1}, day(1)});
  data.appendRow({std::string("13900000002"), money(-100), -100.0, std::int64_t{-1}, std::int64_t{0},
                  std::string("联通"), std::int64_t{2}, day(2)});
  data.appendRow({std::string("13700000003"), money(-20.25), -20.0, std::int64_t{0}, std::int64_t{3},
                  std::string("电信"), std::int64_t{3}, day(3)});
  data.first();
}

inline std::vector<GridKeyRange> PaymentStates() {
  return {{-1, -1, "缴费失败"}, {0, 0, "等待处理"}, {1, 3, "正在缴费"}, {4, 6, "缴费成功"}};
}

// Column order: 0 AddTelNum, 1 JFJE, 2 MZ (no sort), 3 Type, 4 YYSName
// (lookup by tYYS_MainID), 5 JFRQ, 6 CusName (not in the data), 7 TrjnType
// (hidden), 8 a calculated column.
inline std::vector<GridColumn> PaymentColumns() {
  std::vector<GridColumn> c(9);
  c[0].field = "AddTelNum";
  c[0].title = "手机号码";
  c[0].footer = GridFooter::Text;
  c[0].footerFormat = "本页合计：";
  c[1].field = "JFJE";
  c[1].title = "实付金额";
  c[1].displayFormat = "0.00";
  c[1].alignment = Qt::AlignRight | Qt::AlignVCenter;
  c[1].footer = GridFooter::Sum;
  c[1].footerFormat = "0.00";
  c[2].field = "MZ";
  c[2].title = "面值";
  c[2].displayFormat = "0.00";
  c[2].sortable = false;
  c[2].footer = GridFooter::Sum;
  c[2].footerFormat = "合计：0.00";
  c[3].field = "Type";
  c[3].title = "缴费确认";
  c[3].keyList = PaymentStates();
  c[4].field = "YYSName";
  c[4].title = "运营商";
  c[4].lookupKeyField = "tYYS_MainID";
  c[5].field = "JFRQ";
  c[5].title = "缴费日期";
  c[5].footer = GridFooter::Count;
  c[5].footerFormat = "本页记录：0";
  c[5].width = 140;
  c[6].field = "CusName";
  c[6].title = "客户姓名";
  c[7].field = "TrjnType";
  c[7].title = "类型";
  c[7].visible = false;
  c[8].field = "JSZD";
  c[8].title = "计算";
  c[8].calculated = true;
  return c;
}

// A grid with the payment columns over a payment page, on screen (offscreen).
struct PaymentGrid {
  DataSet data;
  std::unique_ptr<TDataGrid> grid = std::make_unique<TDataGrid>();

  PaymentGrid() {
    FillPayments(data);
    grid->setObjectName("dbgJFRecord");
    grid->setColumns(PaymentColumns());
    grid->setDataSet(&data);
    grid->resize(900, 300);
    grid->show();
    QApplication::processEvents();
  }
  ~PaymentGrid() { grid.reset(); }  // the grid goes before the data it observes

  // The texts of one column, top to bottom.
  std::vector<QString> column(int c) const {
    std::vector<QString> out;
    for (int r = 0; r < data.recordCount(); ++r) out.push_back(grid->cellText(r, c));
    return out;
  }
};

}  // namespace marlo::test
