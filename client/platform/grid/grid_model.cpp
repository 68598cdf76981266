/*
 * Adapts a DataSet to a read-only Qt table. The columns come from the GridColumn list, and the
 * rows come from the data set while it is attached and active. Each column's field index is looked
 * up again whenever the column list or the data set changes. As a DataSetObserver, the model turns
 * the data set's reset, change, insert and remove notices into Qt model signals and marks the
 * footer texts stale, and footerText recomputes them all on its next call.
 */
#include "client/platform/grid/grid_model.h"

#include "client/platform/grid/grid_text.h"

namespace marlo {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

// The attached data set still lists this model as an observer, so the model removes itself before
// it goes.
GridModel::~GridModel() {
  if (data_ != nullptr) data_->removeObserver(this);
}

// Remapping inside the reset means views never see columns with old field indexes. The footers are
// marked stale only after the reset.
void GridModel::setColumns(std::vector<GridColumn> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  mapFields();
  endResetModel();
  footersStale();
}

// Moves the observer registration to the new data set, and nullptr only detaches. dataSetReset
// then remaps the fields, resets the views and emits dataReset.
void GridModel::setDataSet(DataSet* data) {
  if (data_ != nullptr) data_->removeObserver(this);
  data_ = data;
  if (data_ != nullptr) data_->addObserver(this);
  dataSetReset();
}

// Repaints every cell so the new hook takes effect; with no rows there is nothing to signal.
void GridModel::setRowColour(GridRowColour colour) {
  colour_ = std::move(colour);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Without a data set, every column maps to -1. A field name the data set lacks also gives -1, and
// that column shows empty cells.
void GridModel::mapFields() {
  fields_.assign(columns_.size(), -1);
  if (data_ == nullptr) return;
  for (std::size_t i = 0; i < columns_.size(); ++i) fields_[i] = data_->fieldIndex(columns_[i].field.toStdString());
}

int GridModel::fieldOf(int column) const {
  return column >= 0 && column < columnCount() ? fields_[static_cast<std::size_t>(column)] : -1;
}

// Null for a column without a field or a row outside the shown rows. rowCount is 0 for a closed
// data set, so every lookup then gives null.
const Value* GridModel::valueAt(int row, int column) const {
  const int field = fieldOf(column);
  if (field < 0 || row < 0 || row >= rowCount()) return nullptr;
  return &data_->cell(row, field);
}

QString GridModel::cellText(int row, int column) const {
  const Value* value = valueAt(row, column);
  return value == nullptr ? QString() : ColumnCellText(columns_[static_cast<std::size_t>(column)], *value);
}

QString GridModel::footerText(int column) const {
  if (column < 0 || column >= columnCount()) return {};
  // Computes all the footers in one pass, then serves them from the cache until footersStale. A
  // closed data set is passed on as null.
  if (!footersValid_) {
    footers_.clear();
    const DataSet* shown = open() ? data_ : nullptr;
    for (std::size_t i = 0; i < columns_.size(); ++i) footers_.push_back(FooterTextOf(columns_[i], shown, fields_[i]));
    footersValid_ = true;
  }
  return footers_[static_cast<std::size_t>(column)];
}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !open() ? 0 : data_->recordCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole: return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(columns_[static_cast<std::size_t>(index.column())].alignment);
    case Qt::BackgroundRole:
    // BackgroundRole lets the base delegate fill the colour, and kRowColourRole lets
    // GridRowDelegate tell that the row is coloured. The hook runs once per cell and gets only the
    // row.
    case kRowColourRole: {
      if (!colour_ || !open()) return {};
      const std::optional<QColor> colour = colour_(*data_, index.row());
      return colour ? QVariant(*colour) : QVariant();
    }
    default: return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return columns_[static_cast<std::size_t>(section)].title;
  return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::footersStale() {
  footersValid_ = false;
  emit footersChanged();
}

void GridModel::dataSetReset() {
  beginResetModel();
  mapFields();
  endResetModel();
  footersStale();
  emit dataReset();
}

// A changed row can change sums and counts, so the footers go stale along with the repaint.
void GridModel::rowChanged(int row) {
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  footersStale();
}

// The data set tells after the fact; nothing reads the model in between.
void GridModel::rowInserted(int row) {
  beginInsertRows(QModelIndex(), row, row);
  endInsertRows();
  footersStale();
}

void GridModel::rowRemoved(int row) {
  beginRemoveRows(QModelIndex(), row, row);
  endRemoveRows();
  footersStale();
}

}  // namespace marlo
