// A receipt template: one page of named objects placed in report units
// (1/96 inch, the pixels of a screen at 100 %), saved as a small XML file.
//
//   <receipt version="1" width="794" height="378">
//     <picture name="picBill" x="0" y="0" width="794" height="378" file="bill.png"/>
//     <text name="moTel" x="120" y="60" width="200" height="24"
//           font="Noto Sans CJK SC" size="11" bold="1" align="left" valign="center">[TelNo]</text>
//   </receipt>
//
// A text object's text may hold [Variable] references, filled in when the
// receipt is drawn. A picture's file is taken from the template's folder.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace marlo::receipt {

enum class ObjectKind { Text, Picture };

struct ReceiptObject {
  ObjectKind kind = ObjectKind::Text;
  QString name;
  QRectF rect;  // report units, from the page's top left
  bool visible = true;
  // Text objects.
  QString text;
  QString fontFamily;
  double fontSize = 10;  // points
  bool bold = false;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  // Picture objects.
  QString file;

  bool operator==(const ReceiptObject&) const = default;
};

struct ReceiptTemplate {
  QSizeF page{794, 378};  // A4 wide, a third of its height
  std::vector<ReceiptObject> objects;

  ReceiptObject* find(const QString& name);
  const ReceiptObject* find(const QString& name) const;
  bool operator==(const ReceiptTemplate&) const = default;
};

// A template read from a file, or why it could not be.
struct LoadedTemplate {
  std::optional<ReceiptTemplate> receipt;
  QString error;  // for the operator, in Chinese
};

LoadedTemplate LoadTemplate(const QString& path);
LoadedTemplate ParseTemplate(const QByteArray& xml);

// Writes the whole file or leaves the old one untouched; the error text is
// empty on success.
QString SaveTemplate(const ReceiptTemplate& receipt, const QString& path);
QByteArray TemplateXml(const ReceiptTemplate& receipt);

}  // namespace marlo::receipt
