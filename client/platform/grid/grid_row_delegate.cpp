#include "client/platform/grid/grid_row_delegate.h"

#include <QPainter>

#include "client/platform/grid/grid_model.h"

namespace marlo {

void GridRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The model's background role carries the colour, so the base class fills it.
  QStyledItemDelegate::paint(painter, option, index);
  if (!index.data(GridModel::kRowColourRole).isValid()) return;
  const QRect r = option.rect;
  painter->save();
  painter->setPen(QColor(0x00, 0x00, 0xFF));
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  painter->setPen(option.palette.color(QPalette::Button));
  painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
  painter->restore();
}

}  // namespace marlo
