/*
 * A hidden bold label over its parent window. showText centres a box 80 high and the window's
 * width less 40 wide, capped at 480. It then raises the label, shows it and repaints at once, so
 * the text is painted before a blocking call starts.
 */
#include "client/platform/busy_panel.h"

namespace marlo {

TBusyPanel::TBusyPanel(QWidget* window) : QLabel(window) {
  setObjectName(QStringLiteral("Panel1"));
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
  setFrameShape(QFrame::Box);
  QFont notice = font();
  notice.setPointSize(14);
  notice.setBold(true);
  setFont(notice);
  hide();
}

void TBusyPanel::showText(const QString& text) {
  QWidget* window = parentWidget();
  setText(text);
  const QSize size(qMin(window->width() - 40, 480), 80);
  setGeometry(QRect(QPoint((window->width() - size.width()) / 2, (window->height() - size.height()) / 2), size));
  raise();
  show();
  repaint();
}

}  // namespace marlo
