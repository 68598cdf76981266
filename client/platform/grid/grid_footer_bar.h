// The footer row under a record grid: one cell per shown column, following
// the title row's widths, moves and horizontal scrolling.
#pragma once

#include <QWidget>

class QTableView;

namespace marlo {

class GridModel;

class GridFooterBar final : public QWidget {
  Q_OBJECT
 public:
  GridFooterBar(QTableView* view, GridModel* model);

  // The rectangle of a column's footer cell in this bar (empty when hidden).
  QRect cellRect(int column) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QTableView* view_;
  GridModel* model_;
};

}  // namespace marlo
