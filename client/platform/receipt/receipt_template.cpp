/*
 * Reads and writes receipt templates as XML: a receipt element with version and page size, holding
 * text and picture elements in drawing order. ParseTemplate checks the attributes through
 * ObjectReader, which keeps the first fault so the message names it with its line, and refuses
 * names repeated in any letter case. TemplateXml writes the same attributes back, leaving out
 * visible, bold and font at their defaults, and SaveTemplate writes the result through QSaveFile.
 * LoadTemplate and SaveTemplate put the file's path into their messages.
 */
#include "client/platform/receipt/receipt_template.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <set>

namespace marlo::receipt {
namespace {

// Files with a larger version are refused; a file without one counts as this version.
constexpr int kFormatVersion = 1;

struct AlignNameRow {
  Qt::Alignment flag;
  const char* name;
};
constexpr AlignNameRow kHorizontal[] = {
    {Qt::AlignLeft, "left"}, {Qt::AlignHCenter, "center"}, {Qt::AlignRight, "right"}};
constexpr AlignNameRow kVertical[] = {
    {Qt::AlignTop, "top"}, {Qt::AlignVCenter, "center"}, {Qt::AlignBottom, "bottom"}};

template <size_t N>
QString NameOf(const AlignNameRow (&rows)[N], Qt::Alignment align) {
  // The first row whose flag is set in align names it; with none set the first row's name is used,
  // "left" or "top".
  for (const AlignNameRow& row : rows)
    if (align & row.flag) return QLatin1String(row.name);
  return QLatin1String(rows[0].name);
}

template <size_t N>
std::optional<Qt::Alignment> FlagOf(const AlignNameRow (&rows)[N], QStringView name, Qt::Alignment fallback) {
  // A missing attribute takes the fallback; an unknown name gives nullopt so the caller can report
  // it.
  if (name.isEmpty()) return fallback;
  for (const AlignNameRow& row : rows)
    if (name == QLatin1String(row.name)) return row.flag;
  return std::nullopt;
}

// Reads one element's attributes into an object; the message names what is
// wrong for the operator.
// The shortest text that reads back as the very same number.
QString Number(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

class ObjectReader {
 public:
  explicit ObjectReader(const QXmlStreamAttributes& attrs) : attrs_(attrs) {}

  // An empty or absent attribute gives the fallback, and is a fault only when required. Text that
  // is not a number, is infinite or NaN, or is negative is a fault and also gives the fallback, so
  // reading goes on to the end of the element.
  double number(const char* key, double fallback, bool required) {
    const QStringView text = attrs_.value(QLatin1String(key));
    if (text.isEmpty()) {
      if (required) fail(QStringLiteral("缺少属性 %1").arg(QLatin1String(key)));
      return fallback;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0) {
      fail(QStringLiteral("属性 %1 的值“%2”无效").arg(QLatin1String(key), text.toString()));
      return fallback;
    }
    return value;
  }
  QString text(const char* key) const { return attrs_.value(QLatin1String(key)).toString(); }
  void fail(const QString& why) {
    // Only the first fault is kept; later ones are dropped.
    if (error_.isEmpty()) error_ = why;
  }
  const QString& error() const { return error_; }

 private:
  const QXmlStreamAttributes& attrs_;
  QString error_;
};

std::optional<ReceiptObject> ReadObject(QXmlStreamReader& xml, QString& error) {
  ReceiptObject object;
  // Any element not named picture is read as text; ParseTemplate passes only text and picture
  // elements.
  object.kind = xml.name() == QLatin1String("picture") ? ObjectKind::Picture : ObjectKind::Text;
  const QXmlStreamAttributes attrs = xml.attributes();
  ObjectReader in(attrs);
  object.name = in.text("name").trimmed();
  if (object.name.isEmpty()) in.fail(QStringLiteral("对象没有名称"));
  // One attribute after the other, so that the first fault is the one named.
  const double x = in.number("x", 0, true);
  const double y = in.number("y", 0, true);
  const double width = in.number("width", 0, true);
  const double height = in.number("height", 0, true);
  object.rect = QRectF(x, y, width, height);
  // Only "0" hides an object; an absent attribute or any other value leaves it visible.
  object.visible = in.text("visible") != QLatin1String("0");
  if (object.kind == ObjectKind::Picture) {
    object.file = in.text("file");
    // Skipping leaves the reader at the picture's end element, where readElementText leaves a text
    // element.
    xml.skipCurrentElement();
  } else {
    object.fontFamily = in.text("font");
    // ReceiptObject's own font size is the fallback when size is absent.
    object.fontSize = in.number("size", object.fontSize, false);
    // size="0" passes number, which refuses only negatives, and is caught here.
    if (object.fontSize <= 0) in.fail(QStringLiteral("字号必须大于 0"));
    // Only "1" makes the text bold.
    object.bold = in.text("bold") == QLatin1String("1");
    const auto h = FlagOf(kHorizontal, attrs.value(QLatin1String("align")), Qt::AlignLeft);
    const auto v = FlagOf(kVertical, attrs.value(QLatin1String("valign")), Qt::AlignVCenter);
    if (!h || !v) in.fail(QStringLiteral("对齐方式无效"));
    // Each part falls back on its own so the object is complete, though the fault already set
    // stops the load.
    object.align = h.value_or(Qt::AlignLeft) | v.value_or(Qt::AlignVCenter);
    // Text inside child elements is included, so markup within the element does not cut the text
    // short.
    object.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
  }
  if (!in.error().isEmpty()) {
    error = in.error();
    return std::nullopt;
  }
  return object;
}

LoadedTemplate Failed(const QString& error) { return LoadedTemplate{std::nullopt, error}; }

}  // namespace

ReceiptObject* ReceiptTemplate::find(const QString& name) {
  for (ReceiptObject& object : objects)
    if (object.name.compare(name, Qt::CaseInsensitive) == 0) return &object;
  return nullptr;
}

const ReceiptObject* ReceiptTemplate::find(const QString& name) const {
  // Delegates to the non-const lookup; nothing is changed through it.
  return const_cast<ReceiptTemplate*>(this)->find(name);
}

LoadedTemplate LoadTemplate(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return Failed(QStringLiteral("无法打开单据模板文件 %1：%2").arg(path, file.errorString()));
  }
  LoadedTemplate loaded = ParseTemplate(file.readAll());
  // The parse message gets the file's path in front.
  if (!loaded.receipt) loaded.error = QStringLiteral("单据模板文件 %1 有误：%2").arg(path, loaded.error);
  return loaded;
}

LoadedTemplate ParseTemplate(const QByteArray& bytes) {
  QXmlStreamReader xml(bytes);
  // The first element must be receipt; when even that cannot be read, the XML error is reported
  // with its line.
  if (!xml.readNextStartElement() || xml.name() != QLatin1String("receipt")) {
    return Failed(xml.hasError() ? QStringLiteral("第 %1 行：%2").arg(xml.lineNumber()).arg(xml.errorString())
                                 : QStringLiteral("不是单据模板"));
  }
  ReceiptTemplate receipt;
  {
    ObjectReader page(xml.attributes());
    if (page.number("version", kFormatVersion, false) > kFormatVersion)
      return Failed(QStringLiteral("模板版本比本程序新"));
    const double width = page.number("width", 0, true);
    const double height = page.number("height", 0, true);
    receipt.page = QSizeF(width, height);
    // Checked only when width and height read without fault, so the first fault stays the named
    // one; a zero or negative side fails, for example width 0.
    if (page.error().isEmpty() && receipt.page.isEmpty()) page.fail(QStringLiteral("页面大小必须大于 0"));
    if (!page.error().isEmpty()) return Failed(QStringLiteral("第 %1 行：%2").arg(xml.lineNumber()).arg(page.error()));
  }
  std::set<QString> names;
  while (xml.readNextStartElement()) {
    if (xml.name() != QLatin1String("text") && xml.name() != QLatin1String("picture")) {
      xml.skipCurrentElement();  // from a later version: left out
      continue;
    }
    // Taken before ReadObject, which moves the reader to the element's end.
    const qint64 line = xml.lineNumber();
    QString error;
    std::optional<ReceiptObject> object = ReadObject(xml, error);
    if (!object) return Failed(QStringLiteral("第 %1 行：%2").arg(line).arg(error));
    // Names are compared lowercased, so "Memo1" and "memo1" count as one, as find treats them.
    if (!names.insert(object->name.toLower()).second)
      return Failed(QStringLiteral("第 %1 行：对象名称 %2 重复").arg(line).arg(object->name));
    receipt.objects.push_back(std::move(*object));
  }
  // A malformed document after the objects still fails the whole load.
  if (xml.hasError()) return Failed(QStringLiteral("第 %1 行：%2").arg(xml.lineNumber()).arg(xml.errorString()));
  return LoadedTemplate{std::move(receipt), QString()};
}

QByteArray TemplateXml(const ReceiptTemplate& receipt) {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(2);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("receipt"));
  xml.writeAttribute(QStringLiteral("version"), QString::number(kFormatVersion));
  // Number writes the shortest text that reads back as the same value, so a load and save does not
  // alter numbers: 20 writes "20", 0.1 writes "0.1".
  xml.writeAttribute(QStringLiteral("width"), Number(receipt.page.width()));
  xml.writeAttribute(QStringLiteral("height"), Number(receipt.page.height()));
  for (const ReceiptObject& object : receipt.objects) {
    const bool text = object.kind == ObjectKind::Text;
    xml.writeStartElement(text ? QStringLiteral("text") : QStringLiteral("picture"));
    xml.writeAttribute(QStringLiteral("name"), object.name);
    xml.writeAttribute(QStringLiteral("x"), Number(object.rect.x()));
    xml.writeAttribute(QStringLiteral("y"), Number(object.rect.y()));
    xml.writeAttribute(QStringLiteral("width"), Number(object.rect.width()));
    xml.writeAttribute(QStringLiteral("height"), Number(object.rect.height()));
    if (!object.visible) xml.writeAttribute(QStringLiteral("visible"), QStringLiteral("0"));
    if (text) {
      if (!object.fontFamily.isEmpty()) xml.writeAttribute(QStringLiteral("font"), object.fontFamily);
      // size, align and valign are always written for text, so a read-back never depends on the
      // reader's fallbacks.
      xml.writeAttribute(QStringLiteral("size"), Number(object.fontSize));
      if (object.bold) xml.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
      xml.writeAttribute(QStringLiteral("align"), NameOf(kHorizontal, object.align));
      xml.writeAttribute(QStringLiteral("valign"), NameOf(kVertical, object.align));
      xml.writeCharacters(object.text);
    } else if (!object.file.isEmpty()) {
      xml.writeAttribute(QStringLiteral("file"), object.file);
    }
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeEndDocument();
  return bytes;
}

QString SaveTemplate(const ReceiptTemplate& receipt, const QString& path) {
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and replaces the template only on commit, so a failed
  // save leaves the old file in place; an empty string means success.
  if (!file.open(QIODevice::WriteOnly) || file.write(TemplateXml(receipt)) < 0 || !file.commit()) {
    return QStringLiteral("无法保存单据模板文件 %1：%2").arg(path, file.errorString());
  }
  return QString();
}

}  // namespace marlo::receipt
