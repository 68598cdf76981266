// Draws the cells of a record grid: a row the window colours gets its
// background, a blue line along each cell's bottom edge and a line in the
// button colour along its right edge; other rows are drawn as usual.
#pragma once

#include <QStyledItemDelegate>

namespace marlo {

class GridRowDelegate final : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace marlo
