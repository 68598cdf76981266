// Drawing a receipt template: variables filled in, every visible object drawn
// at its place, in report units.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

#include "client/platform/receipt/receipt_template.h"

class QPainter;
class QPaintDevice;

namespace marlo::receipt {

// Answers a variable by name. A null or invalid QVariant prints as nothing,
// which is also what a variable nobody answers prints as.
using GetValue = std::function<QVariant(const QString& name)>;

// The text of one value as it goes on paper: fractional numbers (the money
// of a receipt) with two decimals, "50.00"; whole numbers as they are;
// date-times as "yyyy-MM-dd hh:mm:ss".
QString ValueText(const QVariant& value);

// The text with every [Name] replaced by the value of Name; a "[" without a
// closing "]" stays as it is.
QString ExpandVariables(const QString& text, const GetValue& getValue);

// What was put on the page: the object's name, its rectangle in report units
// and, for text objects, the text drawn.
struct DrawnObject {
  QString name;
  QRectF rect;
  QString text;
};

// Draws onto a painter whose coordinates are report units. Hidden objects are
// skipped; pictures come from pictureDir.
std::vector<DrawnObject> DrawReceipt(const ReceiptTemplate& receipt, QPainter& painter, const GetValue& getValue,
                                     const QString& pictureDir);

// Scale from report units (1/96 inch) to the device's pixels.
double ReportScale(const QPaintDevice& device);

// The object's font as drawn in report units.
QFont ObjectFont(const ReceiptObject& object);

}  // namespace marlo::receipt
