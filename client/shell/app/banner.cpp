#include "client/shell/app/banner.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace marlo {

QPixmap BuiltInBanner(const QSize& size, const QString& title) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, size.width(), size.height());
  sky.setColorAt(0, QColor(0x1d, 0x4e, 0x89));
  sky.setColorAt(1, QColor(0x3d, 0x8e, 0xd0));
  p.fillRect(pixmap.rect(), sky);
  // A few soft rings on the right, as a mark rather than a picture.
  p.setPen(QPen(QColor(255, 255, 255, 40), 2));
  for (int r = 30; r < size.height() * 2; r += 26)
    p.drawEllipse(QPoint(size.width() - size.height() / 2, size.height() / 2), r, r);
  // A handset drawn in place: the first window needs no icon theme.
  const int iconSide = size.height() / 2;
  const QRect iconRect(size.height() / 4, (size.height() - iconSide) / 2, iconSide, iconSide);
  const QRectF body(iconRect.x() + iconSide * 0.22, iconRect.y(), iconSide * 0.56, iconSide);
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(QColor(255, 255, 255, 50));
  p.drawRoundedRect(body, iconSide * 0.08, iconSide * 0.08);
  p.setBrush(QColor(255, 255, 255, 140));
  p.setPen(Qt::NoPen);
  p.drawRect(body.adjusted(iconSide * 0.06, iconSide * 0.12, -iconSide * 0.06, -iconSide * 0.2));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(body.center().x(), body.bottom() - iconSide * 0.1), iconSide * 0.05, iconSide * 0.05);
  QFont font = p.font();
  font.setPixelSize(qMax(14, size.height() / 4));
  // The regular face: the bold one is a font file of its own, megabytes
  // more to read before the first window shows.
  p.setFont(font);
  p.setPen(Qt::white);
  const QRect textRect(iconRect.right() + size.height() / 6, 0, size.width(), size.height());
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);
  return pixmap;
}

}  // namespace marlo
