// One template object on the designer's page: drawn as it will print (text
// with its [Variable] references still in it), selectable and movable with
// the mouse, positions kept on whole report units.
#pragma once

#include <QGraphicsObject>

#include "client/platform/receipt/receipt_template.h"

namespace marlo::receipt {

class DesignerItem final : public QGraphicsObject {
  Q_OBJECT

 public:
  DesignerItem(ReceiptObject object, QString pictureDir);

  // The object with its current position.
  const ReceiptObject& object() const { return object_; }
  void setObject(const ReceiptObject& object);

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 signals:
  void moved();

 protected:
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

 private:
  ReceiptObject object_;
  QString pictureDir_;
};

}  // namespace marlo::receipt
