#include "client/shell/app/banner.h"

#include <QFont>
#include <QIcon>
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
  const int iconSide = size.height() / 2;
  const QIcon phone = QIcon::fromTheme(QStringLiteral("smartphone"), QIcon::fromTheme(QStringLiteral("phone")));
  const QRect iconRect(size.height() / 4, (size.height() - iconSide) / 2, iconSide, iconSide);
  if (!phone.isNull()) phone.paint(&p, iconRect);
  QFont font = p.font();
  font.setPixelSize(qMax(14, size.height() / 4));
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  const QRect textRect(iconRect.right() + size.height() / 6, 0, size.width(), size.height());
  p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);
  return pixmap;
}

}  // namespace marlo
