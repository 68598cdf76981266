// The column layout file: what a save writes, and what a restore applies
// from good, missing and unreadable keys.
#include <QHeaderView>

#include <gtest/gtest.h>

#include "client/core/settings/ini_file.h"
#include "grid_fixture.h"
#include "tests/client/core/temp_dir.h"

namespace marlo {
namespace {

using test::PaymentGrid;

const QString kSection = "GETJFRECORD";

std::vector<int> VisualOrder(const TDataGrid& grid) {
  std::vector<int> order;
  for (int v = 0; v < grid.columnCount(); ++v) order.push_back(grid.horizontalHeader()->logicalIndex(v));
  return order;
}

TEST(GridLayout, SaveWritesEveryColumnAfterErasingTheSection) {
  test::TempDir dir;
  dir.write("CLI_GETJFRECORD.ini", "[Other]\r\nKeep=1\r\n[GETJFRECORD]\r\ndbgJFRecord.Gone=1,2,3\r\n");
  PaymentGrid g;
  QHeaderView* titles = g.grid->horizontalHeader();
  titles->resizeSection(1, 150);
  titles->moveSection(titles->visualIndex(5), 0);
  g.data.sort("JFJE DESC");
  g.grid->setSortMarker(1, 2);
  ASSERT_TRUE(g.grid->saveLayout(QString::fromStdString(dir.file("CLI_GETJFRECORD.ini")), kSection));

  IniFile ini(dir.file("CLI_GETJFRECORD.ini"));
  EXPECT_EQ(ini.readString("Other", "Keep"), "1");
  EXPECT_FALSE(ini.keyExists("GETJFRECORD", "dbgJFRecord.Gone"));
  EXPECT_EQ(ini.keys("GETJFRECORD").size(), 9u);
  EXPECT_EQ(ini.readString("GETJFRECORD", "dbgJFRecord.AddTelNum"), "1,100,0,1,0,7,0,0,0");
  EXPECT_EQ(ini.readString("GETJFRECORD", "dbgJFRecord.JFJE"), "2,150,2,1,0,7,0,0,0");
  EXPECT_EQ(ini.readString("GETJFRECORD", "dbgJFRecord.JFRQ"), "0,140,0,1,0,7,0,0,0");  // design width
  // A hidden column keeps the width it would be shown with.
  EXPECT_EQ(ini.readString("GETJFRECORD", "dbgJFRecord.TrjnType"), "7,100,0,0,0,7,0,0,0");

  // What was saved comes back in a fresh grid.
  PaymentGrid again;
  ASSERT_TRUE(again.grid->restoreLayout(QString::fromStdString(dir.file("CLI_GETJFRECORD.ini")), kSection, {}));
  EXPECT_EQ(VisualOrder(*again.grid), VisualOrder(*g.grid));
  EXPECT_EQ(again.grid->columnWidth(1), 150);
  // A new page keeps the layout.
  test::FillPayments(again.data);
  EXPECT_EQ(VisualOrder(*again.grid), VisualOrder(*g.grid));
  EXPECT_EQ(again.grid->columnWidth(1), 150);

  EXPECT_FALSE(g.grid->saveLayout(QString::fromStdString(dir.file("no/such/folder.ini")), kSection));
}

// A field shown twice (its value and its pick list) keeps one key per column.
TEST(GridLayout, AFieldShownTwiceKeepsEachColumnsPlace) {
  const auto make = [] {
    auto grid = std::make_unique<TDataGrid>();
    grid->setObjectName("dbgKZXH");
    GridColumn kind;
    kind.field = "PhoneKind";
    GridColumn number = kind;
    number.field = "PhoneNum";
    GridColumn picked = kind;
    picked.keyList = {{0, 0, "公有"}};
    grid->setColumns({number, kind, picked});
    return grid;
  };
  test::TempDir dir;
  const QString path = QString::fromStdString(dir.file("CLI_PHONENUM.ini"));
  auto first = make();
  first->horizontalHeader()->moveSection(2, 0);
  first->horizontalHeader()->resizeSection(1, 120);
  first->horizontalHeader()->resizeSection(2, 60);
  ASSERT_TRUE(first->saveLayout(path, kSection));
  IniFile ini(dir.file("CLI_PHONENUM.ini"));
  EXPECT_EQ(ini.keys("GETJFRECORD").size(), 3u);
  EXPECT_EQ(ini.readString("GETJFRECORD", "dbgKZXH.PhoneKind.2").substr(0, 5), "0,60,");

  auto again = make();
  ASSERT_TRUE(again->restoreLayout(path, kSection, {}));
  EXPECT_EQ(VisualOrder(*again), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(again->columnWidth(1), 120);
  EXPECT_EQ(again->columnWidth(2), 60);
}

TEST(GridLayout, RestoreAppliesTheChosenPartsOfReadableKeys) {
  test::TempDir dir;
  dir.write("layout.ini",
            "[GETJFRECORD]\r\n"
            "dbgJFRecord.JFJE=garbage\r\n"                // unreadable: design
            "dbgJFRecord.MZ=5,abc,0,1,0,7,0,0,0\r\n"      // width unreadable, position kept
            "dbgJFRecord.Type=0,150,0,1,0,7,0,0,0\r\n"    // first, 150 wide
            "dbgJFRecord.YYSName=99,-5,0,0,0,7,0,0,0\r\n" // position and width out of range; hidden
            "dbgJFRecord.TrjnType=8,80,0,1,0,7,0,0,0\r\n" // shown, last, 80 wide
            "[Other]\r\ndbgJFRecord.AddTelNum=8,300,0,1,0,7,0,0,0\r\n");
  const QString path = QString::fromStdString(dir.file("layout.ini"));
  const struct {
    GridLayoutParts parts;
    std::vector<int> order;
    std::vector<int> widths;  // Type, MZ, TrjnType (as it would be shown)
    bool yysHidden, trjnHidden;
  } cases[] = {
      {{true, true, false}, {3, 0, 1, 4, 5, 2, 6, 8, 7}, {150, 100, 80}, false, true},
      {{true, true, true}, {3, 0, 1, 4, 5, 2, 6, 8, 7}, {150, 100, 80}, true, false},
      {{false, true, true}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {150, 100, 80}, true, false},
      {{true, false, false}, {3, 0, 1, 4, 5, 2, 6, 8, 7}, {100, 100, 100}, false, true},
  };
  for (const auto& c : cases) {
    PaymentGrid g;
    ASSERT_TRUE(g.grid->restoreLayout(path, kSection, c.parts));
    EXPECT_EQ(VisualOrder(*g.grid), c.order);
    EXPECT_EQ(g.grid->columnWidth(3), c.widths[0]);
    EXPECT_EQ(g.grid->columnWidth(2), c.widths[1]);
    EXPECT_EQ(g.grid->columnWidth(0), 100);  // no key: design
    EXPECT_EQ(g.grid->columnWidth(1), 100);  // garbage: design
    EXPECT_EQ(g.grid->isColumnHidden(4), c.yysHidden);
    EXPECT_EQ(g.grid->isColumnHidden(7), c.trjnHidden);
    // Hidden or not, the column remembers the width it is shown with.
    g.grid->setColumnHidden(7, false);
    EXPECT_EQ(g.grid->columnWidth(7), c.widths[2]);
  }

  PaymentGrid g;
  EXPECT_FALSE(g.grid->restoreLayout(QString::fromStdString(dir.file("missing.ini")), kSection, {}));
  EXPECT_EQ(VisualOrder(*g.grid), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace marlo
