// Export of the loaded page: the workbook read back with FreeXL, and what the
// operator is told.
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>

#include <filesystem>

#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "tests/client/core/temp_dir.h"
#include "tests/client/platform/scripted_boxes.h"
#include "tests/client/platform/xls/xls_reader.h"

namespace marlo {
namespace {

using test::PaymentGrid;
using xls::Cell;

// Stands for the save dialog: records the name it was offered, answers with its own.
struct FakeDialog {
  // Leaving this as std::nullopt makes ExportGrid act as if the operator cancelled; the cancel
  // test expects no message box and an empty folder.
  std::optional<QString> answer;
  // Every name ExportGrid suggested to the chooser, in call order; an empty list proves the dialog
  // was never asked.
  std::vector<QString> offered;
  ChooseExportFile chooser() {
    // The lambda captures this, so the FakeDialog must outlive the chooser it hands out.
    return [this](const QString& name) {
      offered.push_back(name);
      return answer;
    };
  }
};

// The date column is moved to the front and the page is sorted, so the workbook must follow the
// visual column order and the data set's current row order.
TEST(GridExport, WritesShownColumnsInShownOrderWithNumbersAsNumbers) {
  test::TempDir dir;
  test::ScriptedBoxesScope boxes;
  PaymentGrid g;
  QHeaderView* titles = g.grid->horizontalHeader();
  titles->moveSection(titles->visualIndex(5), 0);
  // Ascending by JFJE puts -100, -30.5, -20.25 in that order, so record rows 1 to 3 of the
  // workbook come out in that order.
  g.data.sort("JFJE");
  FakeDialog dialog{QString::fromStdString(dir.file("abc.xls")), {}};

  ExportGrid(*g.grid, dialog.chooser(), "缴费记录");
  // The chooser is offered the bare title passed to ExportGrid, with no folder and no extension.
  EXPECT_EQ(dialog.offered, std::vector<QString>{"缴费记录"});
  EXPECT_EQ(boxes->Texts(), QStringList{"导出完毕！"});
  EXPECT_FALSE(std::filesystem::exists(dir.file("abc.xls.xls")));
  const xls::test::ReadBack back = xls::test::ReadWorkbook(dir.file("abc.xls"));
  ASSERT_EQ(back.error, "");
  // One title row plus the three records.
  ASSERT_EQ(back.cells.size(), 4u);
  // The hidden TrjnType is left out; missing fields give empty cells.
  EXPECT_EQ(back.cells[0], (std::vector<Cell>{"缴费日期", "手机号码", "实付金额", "面值", "缴费确认", "运营商",
                                               "客户姓名", "计算"}));
  // The date and the phone number come out as text and the money and face value as numbers. Type
  // goes through its key list, and CusName and the calculated column are empty cells.
  EXPECT_EQ(back.cells[1], (std::vector<Cell>{"2024-05-02 10:30:00", "13900000002", -100.0, -100.0, "缴费失败",
                                               "联通", Cell{}, Cell{}}));
  EXPECT_EQ(back.cells[2][2], Cell{-30.5});
  EXPECT_EQ(back.cells[3][2], Cell{-20.25});
  // The last row after the sort is the -20.25 record, whose Type 0 falls in the {0, 0} key range.
  EXPECT_EQ(back.cells[3][4], Cell{"等待处理"});
  // Money shows with two decimals in a spreadsheet; other numbers as they are.
  EXPECT_EQ(xls::test::NumberFormatAt(dir.file("abc.xls"), 1, 2), "0.00");
  // Column 3 is MZ, whose display format "0.00" is carried into the workbook as well.
  EXPECT_EQ(xls::test::NumberFormatAt(dir.file("abc.xls"), 1, 3), "0.00");
}

// A name gets .xls only when it does not already end in .xls in any letter case, so "d.xlsx"
// becomes "d.xlsx.xls".
TEST(GridExport, NameGetsXlsOnceAndAnExistingFileIsReplacedOnlyWhenConfirmed) {
  test::TempDir dir;
  PaymentGrid g;
  const struct {
    const char* typed;
    const char* written;
  } names[] = {{"a", "a.xls"}, {"b.xls", "b.xls"}, {"c.XLS", "c.XLS"}, {"d.xlsx", "d.xlsx.xls"}};
  for (const auto& n : names) {
    // A fresh scope per name keeps each export's messages apart.
    test::ScriptedBoxesScope boxes;
    FakeDialog dialog{QString::fromStdString(dir.file(n.typed)), {}};
    ExportGrid(*g.grid, dialog.chooser(), "缴费记录");
    EXPECT_TRUE(std::filesystem::exists(dir.file(n.written))) << n.typed;
    EXPECT_EQ(boxes->Texts(), QStringList{"导出完毕！"}) << n.typed;
  }

  const std::string existing = dir.file("a.xls");
  // The page is replaced by a single -50 record, so the contents of a replaced file can be told
  // from the first export's.
  g.data.clear();
  g.data.appendRow({std::string("13800000009"), Value{*Currency::fromDouble(-50)}, -50.0, std::int64_t{4},
                    std::int64_t{1}, std::string("移动"), std::int64_t{1}, Value{}});
  // Declining first must keep the three-record workbook; accepting second writes the one-record
  // page.
  for (bool replace : {false, true}) {
    test::ScriptedBoxesScope boxes;
    boxes->yesAnswers = {replace};
    FakeDialog dialog{QString::fromStdString(dir.file("a")), {}};
    ExportGrid(*g.grid, dialog.chooser(), "缴费记录");
    ASSERT_FALSE(boxes->shown.empty());
    EXPECT_EQ(boxes->shown[0].kind, ui::BoxKind::Question);
    // The question names the file with its extension already added.
    EXPECT_TRUE(boxes->shown[0].text.contains("a.xls")) << boxes->shown[0].text.toStdString();
    EXPECT_EQ(boxes->Texts().contains("导出完毕！"), replace);
  }
  const xls::test::ReadBack back = xls::test::ReadWorkbook(existing);
  // Two rows, a title and the -50 record, show that only the confirmed pass replaced the file.
  ASSERT_EQ(back.cells.size(), 2u);
  EXPECT_EQ(back.cells[1][1], Cell{-50.0});
  EXPECT_EQ(xls::test::NumberFormatAt(existing, 1, 1), "0.00");
}

TEST(GridExport, DialogStartsInTheLastExportFolderElseTheDocumentsFolder) {
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The expected fallback matches the code: the home folder when the documents location is not a
  // directory.
  if (!QFileInfo(documents).isDir()) documents = QDir::homePath();
  QString gone;
  {
    test::TempDir dir;
    test::ScriptedBoxesScope boxes;
    PaymentGrid g;
    FakeDialog dialog{QString::fromStdString(dir.file("x")), {}};
    ExportGrid(*g.grid, dialog.chooser(), "缴费记录");
    // The path is taken before the TempDir is destroyed at the end of the block, so the remembered
    // folder no longer exists below.
    gone = QString::fromStdString(dir.path());
    // The start path is the last export's folder joined with the suggested name.
    EXPECT_EQ(ExportDialogStart("缴费记录"), QDir(gone).filePath("缴费记录"));
    const std::unique_ptr<QFileDialog> shown = ExportDialog(nullptr, "缴费记录");
    EXPECT_EQ(QDir(shown->directory()).absolutePath(), QDir(gone).absolutePath());
  }
  // The folder of the last export is gone: the documents folder, never the working folder.
  EXPECT_EQ(ExportDialogStart("缴费记录"), QDir(documents).filePath("缴费记录"));
  // The real dialog must open in the same fallback folder that ExportDialogStart reports.
  const std::unique_ptr<QFileDialog> shown = ExportDialog(nullptr, "缴费记录");
  EXPECT_EQ(QDir(shown->directory()).absolutePath(), QDir(documents).absolutePath());
}

TEST(GridExport, EmptyClosedOrDetachedSaysRecordsEmpty) {
  const struct {
    const char* name;
    void (*prepare)(PaymentGrid&);
  } cases[] = {
      {"empty", [](PaymentGrid& g) { g.data.clear(); }},
      {"closed", [](PaymentGrid& g) { g.data.close(); }},
      {"detached", [](PaymentGrid& g) { g.grid->setDataSet(nullptr); }},
  };
  for (const auto& c : cases) {
    test::ScriptedBoxesScope boxes;
    // A fresh grid for each case keeps one case's preparation from affecting the next.
    PaymentGrid g;
    c.prepare(g);
    // The chooser is never called, so this path is never written.
    FakeDialog dialog{QString("/tmp/never"), {}};
    ExportGrid(*g.grid, dialog.chooser(), "缴费记录");
    EXPECT_TRUE(dialog.offered.empty()) << c.name;
    EXPECT_EQ(boxes->Texts(), QStringList{"记录为空！"}) << c.name;
  }
}

TEST(GridExport, CancelWritesNothingAndAFailedWriteIsAnError) {
  test::TempDir dir;
  test::ScriptedBoxesScope boxes;
  PaymentGrid g;
  FakeDialog cancelled{std::nullopt, {}};
  ExportGrid(*g.grid, cancelled.chooser(), "缴费记录");
  // Cancelling shows no box at all.
  EXPECT_TRUE(boxes->shown.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  // Folders that do not exist make the write fail.
  FakeDialog nowhere{QString::fromStdString(dir.file("no/such/folder/abc")), {}};
  ExportGrid(*g.grid, nowhere.chooser(), "缴费记录");
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].kind, ui::BoxKind::Error);
  EXPECT_FALSE(boxes->shown[0].text.isEmpty());
  // The error text is not empty and is not the completion message.
  EXPECT_NE(boxes->shown[0].text, "导出完毕！");
}

}  // namespace
}  // namespace marlo
