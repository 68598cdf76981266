// The batch page's workbook and its requests without a screen: what a
// workbook written by our own .xls writer loads as, what is refused with
// which message (leaving the rows loaded before), the template, and the
// request a row becomes.
#include <gtest/gtest.h>

#include <cstring>

#include "client/payment/batch/batch_workbook.h"
#include "client/payment/sale/phone_top_up.h"
#include "client/platform/grid/cell_money.h"
#include "common/dataset.h"
#include "record_bytes.h"
#include "temp_dir.h"

namespace marlo {
namespace {

using xls::Cell;

std::string Text(const char* s) { return s; }

// Writes the sheet into the directory and loads it into `data`.
QString Load(const test::TempDir& dir, const xls::Sheet& sheet, DataSet& data) {
  const std::string path = dir.file("batch.xls");
  std::string error;
  EXPECT_TRUE(xls::WriteWorkbook(path, sheet, &error)) << error;
  return LoadBatchWorkbook(QString::fromStdString(path), data);
}

std::vector<std::string> Rows(const DataSet& data) {
  std::vector<std::string> rows;
  for (int r = 0; r < data.recordCount(); ++r)
    rows.push_back(data.displayText(r, 0) + "|" + data.displayText(r, 1) + "|" + data.displayText(r, 2));
  return rows;
}

TEST(BatchWorkbook, RowsUnderTheHeaderLoadWithNumbersAsTheirDigits) {
  test::TempDir dir;
  DataSet data;
  xls::Sheet sheet;
  // Columns in any order, others ignored, no "备注": it is added empty.
  sheet.titles = {"序号", "缴费金额", " 手机号码 "};
  sheet.rows = {
      {1.0, 50.5, 13800138000.0},                  // a number cell: its digits, never 1.38e+10
      {2.0, Text("30"), Text(" 13912340008 ")},     // mixed content read as text
      {},                                           // a blank line is skipped
      {3.0, 100.0, Text("138-0000-0000")},
  };
  ASSERT_EQ(Load(dir, sheet, data), QString());
  EXPECT_EQ(Rows(data), (std::vector<std::string>{"13800138000|50.5|", "13912340008|30|", "138-0000-0000|100|"}));
  EXPECT_EQ(data.recNo(), 0);

  // A "备注" column is read with the rest.
  sheet.titles = {"手机号码", "缴费金额", "备注"};
  sheet.rows = {{Text("13912340001"), 20.0, Text("上次失败")}};
  ASSERT_EQ(Load(dir, sheet, data), QString());
  EXPECT_EQ(Rows(data), std::vector<std::string>{"13912340001|20|上次失败"});
}

TEST(BatchWorkbook, AWorkbookThatCannotServeIsRefusedAndTheRowsStay) {
  test::TempDir dir;
  DataSet data;
  xls::Sheet good;
  good.titles = {"手机号码", "缴费金额"};
  good.rows = {{Text("13912340001"), 20.0}};
  ASSERT_EQ(Load(dir, good, data), QString());

  struct Case {
    const char* sheetName;
    std::vector<std::string> titles;
    std::vector<std::vector<Cell>> rows;
    const char* message;
  };
  const Case cases[] = {
      {"Sheet2", {"手机号码", "缴费金额"}, {}, "工作簿中没有工作表“Sheet1”！"},
      {"Sheet1", {"手机号码", "金额"}, {}, "工作表“Sheet1”的第一行缺少列：缴费金额！"},
      {"Sheet1", {}, {}, "工作表“Sheet1”的第一行缺少列：手机号码、缴费金额！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("13912340002"), 10.0}, {Text("13912340003"), Text("十元")}},
       "第3行的缴费金额不正确！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("13912340003"), 0.0}}, "第2行的缴费金额不正确！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("13912340003"), -50.0}}, "第2行的缴费金额不正确！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("13912340003"), 3e9}}, "第2行的缴费金额不正确！"},
      // Never rounded: an amount with more than two decimals, a sign, a
      // grouping comma or an exponent names its row.
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("1"), 10.0}, {Text("2"), 1.005}}, "第3行的缴费金额不正确！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("1"), 0.005}}, "第2行的缴费金额不正确！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("1"), 10.125}}, "第2行的缴费金额不正确！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("1"), 21474836.48}}, "第2行的缴费金额不正确！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("1"), Text("42949673")}}, "第2行的缴费金额不正确！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("1"), Text("1,250")}}, "第2行的缴费金额不正确！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("1"), Text("5e1")}}, "第2行的缴费金额不正确！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("1"), Text("-0")}}, "第2行的缴费金额不正确！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("1"), Text("0.00")}}, "第2行的缴费金额不正确！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{Text("1"), Text("1.005")}}, "第2行的缴费金额不正确！"},
      {"Sheet1", {"手机号码", "缴费金额"}, {{{}, 10.0}}, "第2行缺少手机号码！"},
  };
  for (const Case& c : cases) {
    xls::Sheet sheet;
    sheet.name = c.sheetName;
    sheet.titles = c.titles;
    sheet.rows = c.rows;
    EXPECT_EQ(Load(dir, sheet, data), QString::fromUtf8(c.message)) << c.message;
    EXPECT_EQ(Rows(data), std::vector<std::string>{"13912340001|20|"}) << c.message;
  }
  for (const char* bytes : {"not a workbook at all", ""}) {
    dir.write("garbage.xls", bytes);
    EXPECT_EQ(LoadBatchWorkbook(QString::fromStdString(dir.file("garbage.xls")), data),
              "文件不是Excel 97-2003格式的工作簿！");
  }
  EXPECT_EQ(LoadBatchWorkbook(QString::fromStdString(dir.file("missing.xls")), data),
            "文件不是Excel 97-2003格式的工作簿！");
  EXPECT_EQ(Rows(data), std::vector<std::string>{"13912340001|20|"});
}

TEST(BatchWorkbook, TheTemplateLoadsAsItsTwoExampleRows) {
  test::TempDir dir;
  DataSet data;
  ASSERT_EQ(Load(dir, BatchTemplateSheet(), data), QString());
  EXPECT_EQ(Rows(data), (std::vector<std::string>{"13800138000|50|", "13900139000|100|"}));
}

TEST(BatchWorkbook, AmountsLoadAsTheyShowAndAreSentExactly) {
  test::TempDir dir;
  DataSet data;
  xls::Sheet sheet;
  sheet.titles = {"手机号码", "缴费金额"};
  sheet.rows = {{Text("1"), 1.01}, {Text("2"), Text(" 50 ")}, {Text("3"), 21474836.47}, {Text("4"), 0.1}};
  ASSERT_EQ(Load(dir, sheet, data), QString());
  EXPECT_EQ(Rows(data), (std::vector<std::string>{"1|1.01|", "2|50|", "3|21474836.47|", "4|0.1|"}));
  const int64_t sent[] = {101, 5000, 2147483647, 10};
  for (int row = 0; row < data.recordCount(); ++row) {
    const std::optional<Money> amount = MoneyOfCell(data.cell(row, 1));
    ASSERT_TRUE(amount) << row;
    const std::optional<AddMoneyRequest> r = BatchRowRequest(17, QStringLiteral("1"), *amount, 3, {}, nullptr);
    ASSERT_TRUE(r) << row;
    EXPECT_EQ(+r->amount, sent[row]) << row;
  }
}

TEST(BatchWorkbook, ARowBecomesAPhoneTopUpWithoutCustomerDetails) {
  const AddMoneyRequest r =
      BatchRowRequest(17, QStringLiteral(" 13800138000 "), Money::FromFen(5050), 3, {"0123456789ABCDEF", 42}, nullptr)
          .value();
  const auto* bytes = reinterpret_cast<const char*>(&r);
  EXPECT_EQ(test::Int32At(r, 0), 0);
  EXPECT_EQ(test::Int32At(r, 4), 17);
  EXPECT_STREQ(bytes + 8, "13800138000");
  EXPECT_EQ(test::Int32At(r, 59), 5050);
  EXPECT_EQ(static_cast<uint8_t>(bytes[63]), 0);
  EXPECT_EQ(test::Int32At(r, 315), 1);
  EXPECT_EQ(test::Int32At(r, 319), 3);
  EXPECT_STREQ(bytes + 359, "0123456789ABCDEF");
  EXPECT_EQ(test::Int32At(r, 420), 42);
  // Nothing else: the customer fields stay zero.
  EXPECT_EQ(GetText(r.detail1), "");
  EXPECT_EQ(test::Int32At(r, 311), 0);
  // A number that is no text GBK holds is not sent.
  QString refusal;
  EXPECT_FALSE(BatchRowRequest(17, QStringLiteral("1380013😀"), Money::FromYuan(1), 3, {}, &refusal));
  EXPECT_EQ(refusal, "手机号码含有无法识别的字符！");
}

TEST(BatchWorkbook, NumberCellsReadAsTheDigitsTyped) {
  EXPECT_EQ(NumberCellText(13800138000.0), "13800138000");
  EXPECT_EQ(NumberCellText(50.0), "50");
  EXPECT_EQ(NumberCellText(50.5), "50.5");
  EXPECT_EQ(NumberCellText(-3.0), "-3");
}

}  // namespace
}  // namespace marlo
