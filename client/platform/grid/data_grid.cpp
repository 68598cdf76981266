/*
 * A read-only, single-row-selection QTableView over a GridModel that presents a DataSet, with a
 * footer bar under the viewport when any column has a footer. Sort markers live in Impl::markers
 * (0 none, 1 ascending, 2 descending), together with markedSort, the data set's sortText at the
 * time the markers were set. showMarkers draws the header's indicator from the markers rather than
 * from the header's own state. After a model reset, the markers are cleared if the sort text no
 * longer matches. The grid's current row and the data set's recNo follow each other in both
 * directions.
 */
#include "client/platform/grid/data_grid.h"

#include <QHeaderView>

#include "client/platform/grid/data_grid_impl.h"
#include "client/platform/grid/grid_row_delegate.h"

namespace marlo {

TDataGrid::TDataGrid(QWidget* parent) : QTableView(parent), d(std::make_unique<Impl>()) {
  d->model = new GridModel(this);
  setModel(d->model);
  setItemDelegate(new GridRowDelegate(this));
  d->footer = new GridFooterBar(this, d->model);
  d->footer->hide();

  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  verticalHeader()->hide();
  // Rows are six pixels taller than the font; the footer strip uses the same height.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  QHeaderView* titles = horizontalHeader();
  titles->setSectionsMovable(true);
  titles->setSectionsClickable(true);
  titles->setHighlightSections(false);
  titles->setSortIndicatorShown(true);
  // Section -1 starts the header with no indicator shown.
  titles->setSortIndicator(-1, Qt::AscendingOrder);

  // The header flips its own indicator on a click; the markers decide what it shows.
  connect(titles, &QHeaderView::sectionClicked, this, [this](int column) {
    // The indicator is restored before titleClicked goes out, so a receiver that calls
    // setSortMarker has the final say.
    d->showMarkers(horizontalHeader());
    emit titleClicked(column);
  });
  connect(d->model, &GridModel::dataReset, this, [this] {
    const DataSet* shown = dataSet();
    // Markers are dropped when the set is gone, closed, or sorted differently from when they were
    // set; the new sort text is remembered.
    if (shown == nullptr || !shown->active() || shown->sortText() != d->markedSort) {
      d->markers.assign(d->markers.size(), 0);
      d->markedSort = shown != nullptr ? shown->sortText() : std::string();
    }
    d->showMarkers(horizontalHeader());
    // After a reset, the selection moves to the data set's current row.
    if (shown != nullptr && shown->recNo() >= 0) setCurrentIndex(d->model->index(shown->recNo(), 0));
  });
  // The selected row is the data set's current row, as windows read it.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    DataSet* shown = dataSet();
    // The recNo check skips moveTo when the grid is only following a row change the data set
    // already made.
    if (shown != nullptr && current.isValid() && shown->recNo() != current.row()) shown->moveTo(current.row());
  });
}

TDataGrid::~TDataGrid() = default;

void TDataGrid::setColumns(std::vector<GridColumn> columns) {
  QHeaderView* titles = horizontalHeader();
  // Design order: sections moved before go back to their own places.
  for (int i = 0; i < titles->count(); ++i) titles->moveSection(titles->visualIndex(i), i);
  d->model->setColumns(std::move(columns));
  const auto& set = d->model->columns();
  d->markers.assign(set.size(), 0);
  d->widths.assign(set.size(), titles->defaultSectionSize());
  for (std::size_t i = 0; i < set.size(); ++i) {
    const int column = static_cast<int>(i);
    // A width of zero or less falls back to the header's default section size.
    if (set[i].width > 0) d->widths[i] = set[i].width;
    setColumnHidden(column, false);
    titles->resizeSection(column, d->widths[i]);
    setColumnHidden(column, !set[i].visible);
  }
  d->showMarkers(titles);
  updateGeometries();
}

const std::vector<GridColumn>& TDataGrid::columns() const { return d->model->columns(); }

int TDataGrid::columnCount() const { return d->model->columnCount(); }

void TDataGrid::setDataSet(DataSet* rows) {
  // A new data set invalidates the markers, which described the old one.
  d->markedSort.clear();
  d->markers.assign(d->markers.size(), 0);
  d->model->setDataSet(rows);
}

DataSet* TDataGrid::dataSet() const { return d->model->dataSet(); }

void TDataGrid::setRowColour(GridRowColour colour) { d->model->setRowColour(std::move(colour)); }

QString TDataGrid::footerText(int column) const { return d->model->footerText(column); }

QString TDataGrid::cellText(int row, int column) const { return d->model->cellText(row, column); }

int TDataGrid::sortMarker(int column) const {
  // Columns out of range report 0.
  return column >= 0 && column < columnCount() ? d->markers[static_cast<std::size_t>(column)] : 0;
}

void TDataGrid::setSortMarker(int column, int marker) {
  // Bad input is ignored. Setting one marker clears all the others, so only one column is ever
  // marked this way.
  if (column < 0 || column >= columnCount() || marker < 0 || marker > 2) return;
  d->markers.assign(d->markers.size(), 0);
  d->markers[static_cast<std::size_t>(column)] = marker;
  const DataSet* shown = dataSet();
  d->markedSort = shown != nullptr ? shown->sortText() : std::string();
  d->showMarkers(horizontalHeader());
}

void TDataGrid::Impl::showMarkers(QHeaderView* titles) const {
  // The indicator is cleared first, so it disappears when every marker is 0.
  titles->setSortIndicator(-1, Qt::AscendingOrder);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    if (markers[i] != 0)
      titles->setSortIndicator(static_cast<int>(i), markers[i] == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
  }
}

QWidget* TDataGrid::footerBar() const { return d->footer; }

void TDataGrid::updateGeometries() {
  QTableView::updateGeometries();
  if (!d || d->footer == nullptr) return;  // still being made
  bool anyFooter = false;
  for (const GridColumn& column : columns()) anyFooter = anyFooter || column.footer != GridFooter::None;
  // The viewport's bottom margin reserves the footer's height, and the footer sits just below the
  // viewport; both are 0 and hidden when no column has a footer.
  const int height = anyFooter ? fontMetrics().height() + 6 : 0;
  const QMargins margins = viewportMargins();
  if (margins.bottom() != height) setViewportMargins(margins.left(), margins.top(), margins.right(), height);
  const QRect shown = viewport()->geometry();
  d->footer->setGeometry(shown.left(), shown.bottom() + 1, shown.width(), height);
  d->footer->setVisible(anyFooter);
}

// The field name is read as Latin-1 and the title as UTF-8.
GridColumn MakeGridColumn(const char* field, const char* title, int width, std::vector<GridKeyRange> keys) {
  GridColumn c;
  c.field = QString::fromLatin1(field);
  c.title = QString::fromUtf8(title);
  c.width = width;
  c.keyList = std::move(keys);
  return c;
}

}  // namespace marlo
