// The title click sort of the record grids.
#include <QApplication>

#include "client/platform/grid/data_grid.h"
#include "client/platform/message_boxes.h"
#include "common/dataset.h"

namespace marlo {
namespace {

// The wait cursor for as long as it lives, so every way out restores the cursor.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The field a column sorts by; empty when it does not sort.
QString sortKeyOf(const GridColumn& column) {
  if (!column.sortable || column.calculated) return {};
  // A lookup shows another field's value; its key field holds the order.
  const QString key = column.lookupKeyField.isEmpty() ? column.field : column.lookupKeyField;
  return key.contains(u';') ? QString() : key.trimmed();
}

// Unlimited text (a memo) is not sorted by.
bool IsLargeText(const DataSet& data, const QString& field) {
  const int index = data.fieldIndex(field.toStdString());
  if (index < 0) return false;
  const FieldDef& def = data.fields()[static_cast<std::size_t>(index)];
  return def.type == FieldType::Text && def.width == 0;
}

}  // namespace

void SortGridByColumn(TDataGrid& grid, int column) {
  DataSet* data = grid.dataSet();
  if (data == nullptr || !data->active() || column < 0 || column >= grid.columnCount()) return;
  const GridColumn& shown = grid.columns()[static_cast<std::size_t>(column)];
  if (IsLargeText(*data, shown.field)) return;
  const QString key = sortKeyOf(shown);
  if (key.isEmpty() || data->fieldIndex(key.toStdString()) < 0) return;

  const int marker = (grid.sortMarker(column) + 1) % 3;
  const QString name = key.contains(u' ') ? u'[' + key + u']' : key;
  const QString order = marker == 0 ? QString() : marker == 1 ? name : name + QStringLiteral(" DESC");
  {
    WaitCursor wait;
    if (data->sort(order.toStdString())) {
      grid.setSortMarker(column, marker);
      return;
    }
  }
  ui::ErrorBox(QStringLiteral("无法按“%1”排序！").arg(shown.title), QString(), &grid);
}

}  // namespace marlo
