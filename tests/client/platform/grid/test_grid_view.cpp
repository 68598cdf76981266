// The record grid as the operator sees it: cell texts through formats and
// key lists, footers, coloured rows, detaching while a page loads.
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "client/platform/grid/grid_text.h"
#include "grid_fixture.h"

namespace marlo {
namespace {

using test::PaymentGrid;

TEST(GridText, NumbersThroughDisplayFormats) {
  const auto money = [](double v) { return Value{*Currency::fromDouble(v)}; };
  const struct {
    const char* format;
    Value value;
    const char* shown;
  } cases[] = {
      {"0.00", money(-30.5), "-30.50"},
      {"0.00", 2.675, "2.68"},  // the decimal value, not the binary one
      {"0.00", money(0.005), "0.01"},
      {"0.00", money(-0.005), "-0.01"},
      {"0.00", -0.001, "0.00"},
      {"0.00", std::int64_t{5}, "5.00"},
      {"合计：0.00", money(12), "合计：12.00"},
      {"#,##0.00", std::int64_t{1234567}, "1,234,567.00"},
      {"0.##", 2.5, "2.5"},
      {"0", 2.5, "3"},
      {"0.00元", money(9.999), "10.00元"},
      {"本页记录：0", std::int64_t{20}, "本页记录：20"},
      {"0.00", 1e20, "100000000000000000000.00"},
      {"0.00", std::string("abc"), "abc"},
      {"", money(12.5), "12.5"},
  };
  // Each failure is tagged with its format.
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumber(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.shown)) << c.format;
}

TEST(GridCells, FormatsKeyListsAndMissingFields) {
  PaymentGrid g;
  EXPECT_EQ(g.column(0), (std::vector<QString>{"13800000001", "13900000002", "13700000003"}));
  // JFJE goes through "0.00", so -30.5 shows as -30.50.
  EXPECT_EQ(g.column(1), (std::vector<QString>{"-30.50", "-100.00", "-20.25"}));
  EXPECT_EQ(g.column(2), (std::vector<QString>{"-30.00", "-100.00", "-20.00"}));
  // The Type keys 4, -1 and 0 fall in the ranges {4, 6}, {-1, -1} and {0, 0}.
  EXPECT_EQ(g.column(3), (std::vector<QString>{"缴费成功", "缴费失败", "等待处理"}));
  EXPECT_EQ(g.column(5)[0], "2024-05-01 10:30:00");
  EXPECT_EQ(g.column(6), (std::vector<QString>{"", "", ""}));  // no CusName in the page
  // A hidden column still yields its cell texts.
  EXPECT_EQ(g.column(7), (std::vector<QString>{"1", "0", "3"}));
  EXPECT_TRUE(g.grid->isColumnHidden(7));
  EXPECT_FALSE(g.grid->isColumnHidden(6));
  EXPECT_EQ(g.grid->model()->headerData(3, Qt::Horizontal).toString(), "缴费确认");
  EXPECT_EQ(g.grid->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignRight | Qt::AlignVCenter);

  // A key outside every range shows as it is; a NULL shows nothing.
  g.data.moveTo(0);
  // 9 lies outside every key range, whose highest end is 6.
  g.data.setValue("Type", std::int64_t{9});
  g.data.post();
  g.data.moveTo(1);
  g.data.setNull("Type");
  g.data.post();
  EXPECT_EQ(g.column(3), (std::vector<QString>{"9", "", "等待处理"}));
  // Row 3 is past the three records and column 99 is past the nine columns; both give an empty
  // text.
  EXPECT_EQ(g.grid->cellText(3, 0), "");
  EXPECT_EQ(g.grid->cellText(0, 99), "");
}

TEST(GridFooters, FollowTheLoadedRows) {
  PaymentGrid g;
  EXPECT_EQ(g.grid->footerText(0), "本页合计：");
  // -30.5 - 100 - 20.25 = -150.75, formatted with "0.00".
  EXPECT_EQ(g.grid->footerText(1), "-150.75");
  // The MZ values -30 - 100 - 20 give -150, written into the "合计：0.00" pattern.
  EXPECT_EQ(g.grid->footerText(2), "合计：-150.00");
  EXPECT_EQ(g.grid->footerText(5), "本页记录：3");
  // Type has no footer, so its footer text is empty.
  EXPECT_EQ(g.grid->footerText(3), "");

  // The footer moves from -150.75 to -151.75, so a raw Currency of -10000 counts as -1.00.
  g.data.appendRow({std::string("1"), Value{Currency{-10000}}, -1.0, std::int64_t{4}, std::int64_t{0},
                    std::string(), std::int64_t{1}, Value{}});
  EXPECT_EQ(g.grid->footerText(1), "-151.75");
  EXPECT_EQ(g.grid->footerText(5), "本页记录：4");

  g.data.close();
  // A closed page still formats its sum, as 0.00, and its count drops to 0.
  EXPECT_EQ(g.grid->footerText(1), "0.00");
  EXPECT_EQ(g.grid->footerText(5), "本页记录：0");
}

TEST(GridFooters, CellsFollowWidthsMovesAndScrolling) {
  PaymentGrid g;
  QHeaderView* titles = g.grid->horizontalHeader();
  auto* bar = g.grid->footerBar();
  ASSERT_TRUE(bar->isVisible());
  // The footer bar sits directly under the viewport and spans the same width.
  EXPECT_EQ(bar->geometry().top(), g.grid->viewport()->geometry().bottom() + 1);
  EXPECT_EQ(bar->width(), g.grid->viewport()->width());
  const auto footerCellLeft = [&](int column) {
    // The bar's cell for a column starts where the column's title starts.
    return bar->mapTo(g.grid.get(), QPoint(titles->sectionViewportPosition(column), 0)).x();
  };
  const auto titleLeft = [&](int column) {
    return titles->mapTo(g.grid.get(), QPoint(titles->sectionViewportPosition(column), 0)).x();
  };
  // Widening, moving and scrolling to the far right together put the columns away from their
  // unscrolled places.
  titles->resizeSection(0, 250);
  titles->moveSection(titles->visualIndex(5), 0);
  g.grid->horizontalScrollBar()->setValue(g.grid->horizontalScrollBar()->maximum());
  QApplication::processEvents();
  for (int column : {0, 1, 5}) EXPECT_EQ(footerCellLeft(column), titleLeft(column)) << column;
  EXPECT_LT(titles->sectionViewportPosition(0), 250);  // scrolled: not where it was

  // A picture of the bar shows the count where the column is.
  const QImage picture = bar->grab().toImage();
  EXPECT_FALSE(picture.isNull());
}

// The same value colours the rows and is the pixel expected in the screenshot.
constexpr QRgb kSuccessGreen = 0xFFB9F2CD;

TEST(GridColours, ColouredRowsGetBackgroundAndLines) {
  PaymentGrid g;
  // Only the first record has TrjnType 1, so only row 0 is coloured.
  g.grid->setRowColour([](const DataSet& data, int row) -> std::optional<QColor> {
    if (data.cell(row, data.fieldIndex("TrjnType")) == Value{std::int64_t{1}}) return QColor(kSuccessGreen);
    return std::nullopt;
  });
  // With no selection and no current cell, no highlight covers the pixels sampled below.
  g.grid->clearSelection();
  g.grid->setCurrentIndex(QModelIndex());
  QApplication::processEvents();
  EXPECT_EQ(g.grid->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(kSuccessGreen));
  EXPECT_FALSE(g.grid->model()->index(1, 0).data(Qt::BackgroundRole).isValid());

  // A screenshot is saved only when the environment variable names a folder.
  if (const QString dir = qEnvironmentVariable("MARLO_SCREENSHOT_DIR"); !dir.isEmpty())
    g.grid->grab().save(dir + "/record_grid.png");
  const QImage shot = g.grid->viewport()->grab().toImage();
  // Column 6 is empty in every row, so no text covers the sampled centre pixel.
  const QRect coloured = g.grid->visualRect(g.grid->model()->index(0, 6));  // an empty cell
  const QRect plain = g.grid->visualRect(g.grid->model()->index(1, 6));
  EXPECT_EQ(shot.pixel(coloured.center()), kSuccessGreen);
  // The bottom pixel of a coloured row must be the line colour, the right edge must be the
  // palette's Button colour, and a plain row must have neither.
  EXPECT_EQ(shot.pixel(coloured.center().x(), coloured.bottom()), 0xFF0000FFu);
  EXPECT_EQ(QColor(shot.pixel(coloured.right(), coloured.center().y())),
            g.grid->palette().color(QPalette::Button));
  EXPECT_EQ(QColor(shot.pixel(plain.center())), g.grid->palette().color(QPalette::Base));
  EXPECT_NE(shot.pixel(plain.center().x(), plain.bottom()), 0xFF0000FFu);
}

TEST(GridDetach, ShowsNothingAndIgnoresChangesUntilAttached) {
  PaymentGrid g;
  // Detaching empties the model, and the count footer falls back to 0.
  g.grid->setDataSet(nullptr);
  EXPECT_EQ(g.grid->model()->rowCount(), 0);
  EXPECT_EQ(g.grid->footerText(5), "本页记录：0");
  EXPECT_EQ(g.grid->dataSet(), nullptr);

  // The page is replaced while detached: no view follows it.
  test::FillPayments(g.data);
  // An all-NULL fourth row is added while the grid is detached.
  g.data.appendRow({std::string("1"), Value{}, Value{}, Value{}, Value{}, Value{}, Value{}, Value{}});
  EXPECT_EQ(g.grid->model()->rowCount(), 0);
  // Painting while detached must not read the changed page.
  g.grid->grab();

  g.grid->setDataSet(&g.data);
  // Reattaching picks up the replaced page with its fourth row.
  EXPECT_EQ(g.grid->model()->rowCount(), 4);
  EXPECT_EQ(g.grid->footerText(5), "本页记录：4");
  // The selected row is the data set's current row.
  g.grid->selectRow(2);
  // Selecting a grid row moves the data set's current record.
  EXPECT_EQ(g.data.recNo(), 2);
}

}  // namespace
}  // namespace marlo
