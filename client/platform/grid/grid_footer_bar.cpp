/*
 * Paints a footer row over the table view: each model column gets a cell at its title section's
 * viewport position and width, showing the model's footer text aligned like the column. The bar
 * repaints when the title row resizes, moves or lays out its sections again, when the horizontal
 * scroll bar moves, and when the model reports new footer texts. It reads all geometry at paint
 * time and keeps no state of its own.
 */
#include "client/platform/grid/grid_footer_bar.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include "client/platform/grid/grid_model.h"

namespace marlo {

GridFooterBar::GridFooterBar(QTableView* view, GridModel* model) : QWidget(view), view_(view), model_(model) {
  setAutoFillBackground(false);
  const auto refresh = [this] { update(); };
  QHeaderView* header = view->horizontalHeader();
  connect(header, &QHeaderView::sectionResized, this, refresh);
  connect(header, &QHeaderView::sectionMoved, this, refresh);
  connect(header, &QHeaderView::geometriesChanged, this, refresh);
  connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
  connect(model, &GridModel::footersChanged, this, refresh);
}

QRect GridFooterBar::cellRect(int column) const {
  const QHeaderView* header = view_->horizontalHeader();
  // The column is a logical index. A hidden section or an index outside the header gives an empty
  // rectangle, which paintEvent skips.
  if (column < 0 || column >= header->count() || header->isSectionHidden(column)) return {};
  return QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
}

void GridFooterBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, width() - 1, 0);
  for (int column = 0, n = model_->columnCount(); column < n; ++column) {
    const QRect cell = cellRect(column);
    // Cells scrolled wholly out of the bar are skipped as well.
    if (cell.isEmpty() || cell.right() < 0 || cell.left() >= width()) continue;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(cell.right(), 0, cell.right(), height() - 1);
    const Qt::Alignment horizontal =
        model_->columns()[static_cast<std::size_t>(column)].alignment & Qt::AlignHorizontal_Mask;
    painter.setPen(palette().color(QPalette::ButtonText));
    // The text is inset 3 px on the left and 4 px on the right. Only the column's horizontal
    // alignment is kept, and it is always centred vertically.
    painter.drawText(cell.adjusted(3, 1, -4, 0), static_cast<int>(horizontal | Qt::AlignVCenter),
                     model_->footerText(column));
  }
}

}  // namespace marlo
