// The title click sort: three steps per column, by key for key lists and
// lookups, inert where a column does not sort, the cursor always restored.
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "tests/client/platform/scripted_boxes.h"

namespace marlo {
namespace {

using test::PaymentGrid;
using Texts = std::vector<QString>;

// Clicks a column's title the way the operator does; the record windows
// answer a title click with the shared sort.
void ClickTitle(TDataGrid& grid, int column) {
  QHeaderView* titles = grid.horizontalHeader();
  const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2, titles->height() / 2);
  QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

struct SortingGrid : PaymentGrid {
  SortingGrid() {
    QObject::connect(grid.get(), &TDataGrid::titleClicked, grid.get(),
                     [this](int column) { SortGridByColumn(*grid, column); });
  }
  int indicatorSection() const { return grid->horizontalHeader()->sortIndicatorSection(); }
};

TEST(GridSort, ThreeClicksCycleAscendingDescendingLoadedOrder) {
  SortingGrid g;
  const Texts loaded = g.column(1);
  ClickTitle(*g.grid, 1);
  EXPECT_EQ(g.column(1), (Texts{"-100.00", "-30.50", "-20.25"}));
  EXPECT_EQ(g.grid->sortMarker(1), 1);
  EXPECT_EQ(g.indicatorSection(), 1);
  EXPECT_EQ(g.grid->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  ClickTitle(*g.grid, 1);
  EXPECT_EQ(g.column(1), (Texts{"-20.25", "-30.50", "-100.00"}));
  EXPECT_EQ(g.grid->sortMarker(1), 2);
  EXPECT_EQ(g.grid->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

  ClickTitle(*g.grid, 1);
  EXPECT_EQ(g.column(1), loaded);
  EXPECT_EQ(g.grid->sortMarker(1), 0);
  EXPECT_EQ(g.indicatorSection(), -1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(GridSort, KeyListAndLookupColumnsSortByTheirKeys) {
  SortingGrid g;
  // By key -1, 0, 4, not by the texts shown (等待处理 would come first).
  ClickTitle(*g.grid, 3);
  EXPECT_EQ(g.column(3), (Texts{"缴费失败", "等待处理", "缴费成功"}));
  // The carrier names sort by the carrier id: 移动 (1), 联通 (2), 电信 (3).
  ClickTitle(*g.grid, 4);
  EXPECT_EQ(g.column(4), (Texts{"移动", "联通", "电信"}));
  EXPECT_EQ(g.grid->sortMarker(4), 1);
  EXPECT_EQ(g.grid->sortMarker(3), 0);  // a new column takes the marker
  EXPECT_EQ(g.indicatorSection(), 4);
  ClickTitle(*g.grid, 4);
  EXPECT_EQ(g.column(4), (Texts{"电信", "联通", "移动"}));
}

TEST(GridSort, ColumnsThatDoNotSortStayInert) {
  SortingGrid g;
  ClickTitle(*g.grid, 1);
  const Texts sorted = g.column(0);

  auto columns = test::PaymentColumns();
  columns[4].lookupKeyField = "tYYS_MainID;YYSName";  // a key of two fields
  g.grid->setColumns(columns);
  g.data.sort("JFJE");
  g.grid->setSortMarker(1, 1);
  for (int column : {2 /* no sort */, 4 /* two-field key */, 6 /* not in the data */, 8 /* calculated */}) {
    ClickTitle(*g.grid, column);
    EXPECT_EQ(g.column(0), sorted) << column;
    EXPECT_EQ(g.grid->sortMarker(column), 0) << column;
    EXPECT_EQ(g.grid->sortMarker(1), 1) << column;
    EXPECT_EQ(g.indicatorSection(), 1) << column;  // the header's own flip is undone
  }
  SortGridByColumn(*g.grid, 99);
  EXPECT_EQ(g.grid->sortMarker(1), 1);
}

TEST(GridSort, MemoTextDoesNotSortAndAFailedSortIsShown) {
  test::ScriptedBoxesScope boxes;
  DataSet data;
  // A memo (text without a width), and a field whose name the sort order
  // cannot hold (a comma splits the order into two keys).
  data.setFields({{"Memo", FieldType::Text, 0, {}}, {"A,B", FieldType::Integer, 0, {}}});
  data.open();
  data.appendRow({std::string("b"), std::int64_t{2}});
  data.appendRow({std::string("a"), std::int64_t{1}});
  std::vector<GridColumn> columns(2);
  columns[0].field = "Memo";
  columns[0].title = "备注";
  columns[1].field = "A,B";
  columns[1].title = "甲乙";
  TDataGrid grid;
  grid.setColumns(columns);
  grid.setDataSet(&data);
  grid.show();

  SortGridByColumn(grid, 0);
  EXPECT_EQ(grid.cellText(0, 0), "b");
  EXPECT_EQ(grid.sortMarker(0), 0);
  EXPECT_TRUE(boxes->shown.empty());

  SortGridByColumn(grid, 1);
  EXPECT_EQ(grid.sortMarker(1), 0);
  EXPECT_EQ(boxes->Texts(), QStringList{"无法按“甲乙”排序！"});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  grid.setDataSet(nullptr);
}

TEST(GridSort, NothingWithoutOpenDataAndMarkersClearOnANewPage) {
  SortingGrid g;
  ClickTitle(*g.grid, 1);
  ASSERT_EQ(g.grid->sortMarker(1), 1);

  // A new page arrives in the server's order: the marker no longer holds.
  test::FillPayments(g.data);
  EXPECT_EQ(g.grid->sortMarker(1), 0);
  EXPECT_EQ(g.indicatorSection(), -1);

  g.data.close();
  ClickTitle(*g.grid, 1);
  EXPECT_EQ(g.grid->sortMarker(1), 0);

  test::FillPayments(g.data);
  g.grid->setDataSet(nullptr);
  ClickTitle(*g.grid, 1);
  EXPECT_EQ(g.grid->sortMarker(1), 0);
  EXPECT_EQ(g.data.sortText(), "");
}

}  // namespace
}  // namespace marlo
