// The one model every record grid shows a DataSet through: a row per
// visible row of the data set, a column per grid column, read-only. It
// observes the data set, so changes of the data reach the view, and keeps
// the footer texts, recomputed when first asked after a change.
#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "client/platform/grid/data_grid.h"
#include "common/dataset.h"

namespace marlo {

class GridModel final : public QAbstractTableModel, private DataSetObserver {
  Q_OBJECT
 public:
  // The colour a row's cells are drawn with (an invalid QVariant for none).
  static constexpr int kRowColourRole = Qt::UserRole + 1;

  explicit GridModel(QObject* parent = nullptr);
  ~GridModel() override;

  void setColumns(std::vector<GridColumn> columns);
  const std::vector<GridColumn>& columns() const { return columns_; }
  void setDataSet(DataSet* data);
  DataSet* dataSet() const { return data_; }
  void setRowColour(GridRowColour colour);

  // The data set's field index of a column, -1 when it has none.
  int fieldOf(int column) const;
  const Value* valueAt(int row, int column) const;
  QString cellText(int row, int column) const;
  QString footerText(int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The data set was reset (new rows, order or structure); also after attach.
  void dataReset();
  void footersChanged();

 private:
  void dataSetReset() override;
  void rowChanged(int row) override;
  void rowInserted(int row) override;
  void rowRemoved(int row) override;

  bool open() const { return data_ != nullptr && data_->active(); }
  void mapFields();
  void footersStale();

  std::vector<GridColumn> columns_;
  std::vector<int> fields_;  // per column
  DataSet* data_ = nullptr;
  GridRowColour colour_;
  mutable std::vector<QString> footers_;
  mutable bool footersValid_ = false;
};

}  // namespace marlo
