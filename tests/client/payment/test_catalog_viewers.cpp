// The two catalog viewers against the real topupd: one instance each from
// the main window's actions, their rows with the operator names, the text of
// the current row, the export, and a fresh instance after closing.
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "client/payment/viewers/business_types_form.h"
#include "client/payment/viewers/plans_form.h"
#include "payment_fixture.h"

namespace marlo {
namespace {

using test::PaymentSetup;
using test::WaitUntil;

// Opens a window through a main window action, then fetches the single instance registered under
// windowClass. qobject_cast yields null when there is none or when it has another class, which is
// why callers assert non-null.
template <class Form>
Form* Open(PaymentSetup& s, const char* action, const char* windowClass) {
  s.form->OpenActionWindow(QString::fromUtf8(action));
  return qobject_cast<Form*>(s.form->singleWindow(QString::fromUtf8(windowClass)));
}

// Collects the cell text of one column for every record of the grid's data set, in row order.
QStringList Column(const TDataGrid& grid, int column) {
  QStringList cells;
  for (int row = 0; row < grid.dataSet()->recordCount(); ++row) cells << grid.cellText(row, column);
  return cells;
}

// The business types viewer lists five rows with operator names and shows the current row's
// description in moMS. ToolButton3 exports through the chooser, and the action brings back the
// open window. After tbtnClose, a new instance is made.
TEST(CatalogViewers, TheBusinessTypesShowTheirOperatorsAndExport) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.open(false);
  auto* w = Open<TYWLXForm>(s, "acYWLC", "TYWLXForm");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "业务类型介绍");
  ASSERT_EQ(w->grid().dataSet()->recordCount(), 5);
  EXPECT_EQ(Column(w->grid(), 0), (QStringList{"移动", "移动", "联通", "电信", "电信"}));
  EXPECT_EQ(w->grid().cellText(3, 1), "流量包30元2G");
  EXPECT_EQ(w->findChild<QPlainTextEdit*>("moMS")->toPlainText(), "当月有效，次月自动续订");
  // Moving the current index to row 2 must replace the moMS text with that row's description.
  w->grid().setCurrentIndex(w->grid().model()->index(2, 1));
  EXPECT_EQ(w->findChild<QPlainTextEdit*>("moMS")->toPlainText(), "当月有效");

  QString offered;
  const QString chosen = QString::fromStdString(s.dir.file("types"));
  // The chooser stands in for a file dialog: it records the name offered and returns the path, to
  // which the export adds ".xls".
  w->setExportChooser([&](const QString& name) -> std::optional<QString> {
    offered = name;
    return chosen;
  });
  w->tool("ToolButton3")->click();
  EXPECT_EQ(offered, "业务类型");
  EXPECT_TRUE(QFileInfo::exists(chosen + ".xls"));

  // The open window is brought back; after closing a new one is made.
  EXPECT_EQ(Open<TYWLXForm>(s, "acYWLC", "TYWLXForm"), w);
  // QPointer turns null when the window is deleted, which is how the test waits for the close to
  // finish.
  QPointer<TYWLXForm> closed = w;
  w->tool("tbtnClose")->click();
  EXPECT_TRUE(WaitUntil([&] { return closed.isNull(); }));
  EXPECT_EQ(s.form->singleWindow("TYWLXForm"), nullptr);
  EXPECT_NE(Open<TYWLXForm>(s, "acYWLC", "TYWLXForm"), nullptr);
}

TEST(CatalogViewers, ThePlansShowTheOperatorNamesOfTheServer) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.open(false);
  auto* w = Open<TYYSTCForm>(s, "acYYSTC", "TYYSTCForm");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "套餐介绍");
  ASSERT_EQ(w->grid().dataSet()->recordCount(), 4);
  EXPECT_EQ(Column(w->grid(), 1).first(), "全球通88元套餐");
  EXPECT_EQ(Column(w->grid(), 0).last(), "中国电信");
  EXPECT_EQ(w->findChild<QPlainTextEdit*>("moBZ")->toPlainText(), "含国内通话300分钟、流量2G");
  w->tool("tbtnSel")->click();
  EXPECT_EQ(w->grid().dataSet()->recordCount(), 4);
  QPointer<TYYSTCForm> closed = w;
  // In the plans viewer ToolButton3 closes the window, whereas in the business types viewer it
  // exports.
  w->tool("ToolButton3")->click();
  EXPECT_TRUE(WaitUntil([&] { return closed.isNull(); }));
}

}  // namespace
}  // namespace marlo
