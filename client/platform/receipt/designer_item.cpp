/*
 * Draws one template object in its own item coordinates, with the origin at the object's top left,
 * and keeps the object's rectangle in step with the item's scene position. The position lives in
 * two places, the item's pos() and object_.rect, and itemChange keeps them equal after a drag,
 * while setObject goes the other way and moves the item to the object's rect. Each finished move
 * is reported through the moved signal.
 */
#include "client/platform/receipt/designer_item.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "client/platform/receipt/receipt_render.h"

namespace marlo::receipt {

DesignerItem::DesignerItem(ReceiptObject object, QString pictureDir)
    : object_(std::move(object)), pictureDir_(std::move(pictureDir)) {
  // Without ItemSendsGeometryChanges the item gets no ItemPositionChange, so drags would neither
  // snap to whole units nor update object_.rect.
  setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
  setPos(object_.rect.topLeft());
  // Pictures (the bill's background) lie under the fields.
  setZValue(object_.kind == ObjectKind::Picture ? 0 : 1);
}

void DesignerItem::setObject(const ReceiptObject& object) {
  // Must come before object_ changes, because boundingRect is taken from the object's size.
  prepareGeometryChange();
  object_ = object;
  setPos(object_.rect.topLeft());
  update();
}

// One unit larger on each side, so the one-pixel frame drawn on the box's edge is repainted too.
QRectF DesignerItem::boundingRect() const { return QRectF(QPointF(0, 0), object_.rect.size()).adjusted(-1, -1, 1, 1); }

void DesignerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
  const QRectF box(QPointF(0, 0), object_.rect.size());
  if (object_.kind == ObjectKind::Picture) {
    // A missing or unreadable file gives a null image, and then only the frame and the name show.
    const QImage image = object_.file.isEmpty() ? QImage() : QImage(QDir(pictureDir_).filePath(object_.file));
    if (!image.isNull()) painter->drawImage(box, image);
  } else {
    painter->setFont(ObjectFont(object_));
    // Hidden objects are still drawn, in gray, so they can be found and edited.
    painter->setPen(object_.visible ? Qt::black : Qt::gray);
    painter->drawText(box, static_cast<int>(object_.align) | Qt::TextWordWrap, object_.text);
  }
  const bool selected = option->state.testFlag(QStyle::State_Selected);
  QPen frame(selected ? QColor(0, 90, 220) : QColor(170, 170, 170));
  frame.setStyle(selected ? Qt::SolidLine : Qt::DotLine);
  // A cosmetic pen keeps the frame one pixel wide at any zoom.
  frame.setCosmetic(true);
  painter->setPen(frame);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(box);
  if (object_.kind == ObjectKind::Picture) {
    painter->setPen(Qt::gray);
    painter->drawText(box.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignBottom, object_.name);
  }
}

QVariant DesignerItem::itemChange(GraphicsItemChange change, const QVariant& value) {
  if (change == ItemPositionChange) {
    // Whole units, never off the page's top left.
    const QPointF p = value.toPointF();
    // Example: a drag to (12.6, -3.2) places the item at (13, 0).
    return QPointF(qMax(0.0, std::round(p.x())), qMax(0.0, std::round(p.y())));
  }
  if (change == ItemPositionHasChanged) {
    // object() then reports the new position without the window asking the item.
    object_.rect.moveTopLeft(value.toPointF());
    emit moved();
  }
  return QGraphicsObject::itemChange(change, value);
}

}  // namespace marlo::receipt
