/*
 * Builds the business-type catalog window on top of TCatalogViewer. Layout supplies three grid
 * columns, the MS field for the text box and three tool buttons, and the constructor connects
 * those buttons by their object names. Refresh loads every row of tSJYELX with its own button and
 * the close button disabled for the whole load. closeEvent reads the disabled close button as the
 * sign that a load is still running, and refuses to close while it is.
 */
#include "client/payment/viewers/business_types_form.h"

#include <QCloseEvent>
#include <QToolButton>

namespace marlo {

std::vector<GridKeyRange> OperatorPickList() {
  // In each entry the first two values are the same id, so each id gets exactly one text.
  return {{1, 1, QStringLiteral("移动")}, {2, 2, QStringLiteral("联通")}, {3, 3, QStringLiteral("电信")}};
}

namespace {

CatalogViewerLayout Layout() {
  GridColumn operators = ViewerColumn("tYYS_MainID", "运营商");
  operators.keyList = OperatorPickList();
  return {QStringLiteral("TYWLXForm"),
          QStringLiteral("业务类型介绍"),
          {operators, ViewerColumn("YWMC", "业务名称"), ViewerColumn("JG", "价格")},
          QStringLiteral("MS"),
          QStringLiteral("业务介绍"),
          {{QStringLiteral("tbtnSel"), QStringLiteral("刷新")},
           {QStringLiteral("ToolButton3"), QStringLiteral("导出")},
           {QStringLiteral("tbtnClose"), QStringLiteral("退   出")}}};
}

}  // namespace

TYWLXForm::TYWLXForm(QWidget* parent) : TCatalogViewer(Layout(), parent) {
  // tool finds buttons by object name, so these names must match the ones in Layout.
  connect(tool(QStringLiteral("tbtnSel")), &QToolButton::clicked, this, &TYWLXForm::tbtnSelClick);
  connect(tool(QStringLiteral("ToolButton3")), &QToolButton::clicked, this,
          [this] { exportRows(QStringLiteral("业务类型")); });
  connect(tool(QStringLiteral("tbtnClose")), &QToolButton::clicked, this, &QWidget::close);
}

void TYWLXForm::tbtnSelClick() {
  QToolButton* refresh = tool(QStringLiteral("tbtnSel"));
  QToolButton* leave = tool(QStringLiteral("tbtnClose"));
  // loadRows blocks, but window messages still run during it. Disabling both buttons stops a
  // second refresh and also serves as the flag that closeEvent tests.
  refresh->setEnabled(false);
  leave->setEnabled(false);
  loadRows("select * from tSJYELX");
  refresh->setEnabled(true);
  leave->setEnabled(true);
}

// Not while the list loads: the library lets window messages run meanwhile.
void TYWLXForm::closeEvent(QCloseEvent* event) {
  if (!tool(QStringLiteral("tbtnClose"))->isEnabled()) event->ignore();
  else QWidget::closeEvent(event);
}

}  // namespace marlo
