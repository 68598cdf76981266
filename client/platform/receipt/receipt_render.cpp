/*
 * Turns template objects into drawing: variable references in text are replaced through the
 * GetValue callback, each visible object is painted at its rectangle in report units, and what was
 * drawn is returned. The caller sets the painter's scale from ReportScale, so report units come
 * out at the right size on any device.
 */
#include "client/platform/receipt/receipt_render.h"

#include <QDateTime>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace marlo::receipt {

QString ValueText(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return QString();
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      // Example: 50.5 prints as "50.50"; integer types take the default case and print without
      // decimals.
      return QString::number(value.toDouble(), 'f', 2);  // money: "50.00"
    case QMetaType::QDateTime:
      return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
      return value.toString();
  }
}

QString ExpandVariables(const QString& text, const GetValue& getValue) {
  QString out;
  out.reserve(text.size());
  qsizetype pos = 0;
  while (pos < text.size()) {
    const qsizetype open = text.indexOf(QLatin1Char('['), pos);
    // The "]" is searched only after the "[", so a "]" with no "[" before it stays as text.
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0) {
      out += QStringView(text).mid(pos);
      break;
    }
    out += QStringView(text).mid(pos, open - pos);
    // Surrounding spaces are dropped, so "[ Total ]" asks for "Total"; the name runs to the first
    // "]", so "[[a]" asks for "[a".
    const QString name = text.mid(open + 1, close - open - 1).trimmed();
    // Without a callback every reference is removed and prints as nothing.
    if (getValue) out += ValueText(getValue(name));
    pos = close + 1;
  }
  return out;
}

QFont ObjectFont(const ReceiptObject& object) {
  // Without a family of its own a field takes the Simplified Chinese face,
  // so that the fallback does not pick another region's glyph forms.
  QFont font(object.fontFamily.isEmpty() ? QStringLiteral("Noto Sans CJK SC") : object.fontFamily);
  // Points to report units; the painter's scale takes them to the device.
  font.setPixelSize(qMax(1, qRound(object.fontSize * 96.0 / 72.0)));
  font.setBold(object.bold);
  return font;
}

std::vector<DrawnObject> DrawReceipt(const ReceiptTemplate& receipt, QPainter& painter, const GetValue& getValue,
                                     const QString& pictureDir) {
  std::vector<DrawnObject> drawn;
  for (const ReceiptObject& object : receipt.objects) {
    if (!object.visible) continue;
    if (object.kind == ObjectKind::Picture) {
      if (!object.file.isEmpty()) {
        const QImage image(QDir(pictureDir).filePath(object.file));
        if (!image.isNull()) painter.drawImage(object.rect, image);
      }
      // A picture is listed with empty text even when its file is missing or unreadable.
      drawn.push_back(DrawnObject{object.name, object.rect, QString()});
      continue;
    }
    const QString text = ExpandVariables(object.text, getValue);
    painter.setFont(ObjectFont(object));
    painter.setPen(Qt::black);
    painter.drawText(object.rect, static_cast<int>(object.align) | Qt::TextWordWrap, text);
    drawn.push_back(DrawnObject{object.name, object.rect, text});
  }
  return drawn;
}

// Example: a 600 dpi device gives 6.25 device pixels per report unit.
double ReportScale(const QPaintDevice& device) { return device.logicalDpiX() / 96.0; }

}  // namespace marlo::receipt
