/*
 * Builds the plans catalog window on TCatalogViewer, with two columns and the BZ field in the text
 * box. Refresh loads the active rows of tYYSTC. The operator column's pick list is not fixed: on
 * the first show, firstShow reads the active rows of tYYS through the shared module's adqPub and
 * installs them as the column's keyList, then loads. Both queries take the literal for true from
 * State().Dialect.trueLit.
 */
#include "client/payment/viewers/plans_form.h"

#include <QToolButton>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "tessin/tessin.h"

namespace marlo {
namespace {

constexpr int kQueryCode = 177;

CatalogViewerLayout Layout() {
  return {QStringLiteral("TYYSTCForm"),
          QStringLiteral("套餐介绍"),
          {ViewerColumn("tYYS_MainID", "运营商"), ViewerColumn("TCName", "套餐名称")},
          QStringLiteral("BZ"),
          QStringLiteral("介   绍："),
          {{QStringLiteral("tbtnSel"), QStringLiteral("刷新")}, {QStringLiteral("ToolButton3"), QStringLiteral("退出")}}};
}

// The active operators as the pick list of the operator column.
std::vector<GridKeyRange> ActiveOperators() {
  std::vector<GridKeyRange> picks;
  TdmPubData* module = dmPubData();
  // Without the data module the list is empty.
  if (module == nullptr) return picks;
  DataSet& query = module->adqPub;
  const std::string sql = "SELECT MainID,YYSName  FROM tYYS Where IsActive=" + State().Dialect.trueLit;
  if (OpenAndExec(&query, kQueryCode, sql.c_str()) == 0 && query.active()) {
    const int id = query.fieldIndex("MainID");
    const int name = query.fieldIndex("YYSName");
    // If either column is missing from the result, no entries are made. Each id is parsed from its
    // display text, so a non-numeric id becomes 0.
    for (int row = 0; id >= 0 && name >= 0 && row < query.recordCount(); ++row) {
      const long long key = QString::fromStdString(DisplayText(query.cell(row, id))).toLongLong();
      picks.push_back({key, key, QString::fromStdString(DisplayText(query.cell(row, name)))});
    }
  }
  // The shared query is closed on every path, whether or not it opened.
  query.close();
  return picks;
}

}  // namespace

TYYSTCForm::TYYSTCForm(QWidget* parent) : TCatalogViewer(Layout(), parent) {
  connect(tool(QStringLiteral("tbtnSel")), &QToolButton::clicked, this, &TYYSTCForm::tbtnSelClick);
  connect(tool(QStringLiteral("ToolButton3")), &QToolButton::clicked, this, &QWidget::close);
}

void TYYSTCForm::firstShow() {
  std::vector<GridColumn> columns = grid().columns();
  // The operator column is the first of the two columns that Layout gives, so front() always
  // exists.
  columns.front().keyList = ActiveOperators();
  grid().setColumns(columns);
  tbtnSelClick();
}

void TYYSTCForm::tbtnSelClick() { loadRows("SELECT * FROM tYYSTC Where IsActive=" + State().Dialect.trueLit); }

}  // namespace marlo
