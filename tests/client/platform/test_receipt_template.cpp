/*
 * Tests the receipt template file format. ShippedTemplate must hold every field the windows fill,
 * SaveTemplate and LoadTemplate must round-trip a template exactly, and ParseTemplate must reject
 * malformed XML with an error text and no template while skipping elements it does not know.
 * LoadedTemplate carries either a receipt or an error, and the tests check both sides.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "../core/temp_dir.h"
#include "client/platform/receipt/receipt_offsets.h"
#include "client/platform/receipt/receipt_template.h"
#include "receipt_fixture.h"

namespace marlo::receipt {
namespace {

TEST(ReceiptTemplate, ShippedTemplateHasTheFieldsTheWindowsFill) {
  const ReceiptTemplate shipped = test::ShippedTemplate();
  const struct {
    const char* name;
    const char* text;
  } fields[] = {{"moDate", "[JFDate]"},       {"moTel", "[TelNo]"},         {"moPayItem", "[PayItem]"},
                {"moPayMoney", "[PayMoney]"}, {"moDXMoney", "[DXMoney]"},   {"moHJMoney", "[PayMoney]"},
                {"moAdress", "[Adress]"},     {"moBillMemo", "[BillMemo]"}};
  // moHJMoney reuses [PayMoney], so the total and the amount show the same variable.
  for (const auto& field : fields) {
    const ReceiptObject* object = shipped.find(QLatin1String(field.name));
    ASSERT_NE(object, nullptr) << field.name;
    EXPECT_EQ(object->kind, ObjectKind::Text);
    EXPECT_EQ(object->text, QLatin1String(field.text)) << field.name;
    // Each field must lie wholly inside the page rectangle that starts at the origin.
    EXPECT_TRUE(QRectF(QPointF(0, 0), shipped.page).contains(object->rect)) << field.name;
  }
  const ReceiptObject* picture = shipped.find(QLatin1String(kBillPicture));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->kind, ObjectKind::Picture);
  // Labels of the fields are there too.
  EXPECT_NE(shipped.find(QStringLiteral("labTel")), nullptr);
}

TEST(ReceiptTemplate, SavedAndLoadedAgainUnchanged) {
  test::TempDir dir;
  ReceiptTemplate receipt = test::ShippedTemplate();
  // Every attribute away from its default, and text that needs escaping.
  ReceiptObject odd;
  odd.name = QStringLiteral("memoOdd");
  odd.rect = QRectF(1.5, 2, 300, 40.25);
  odd.visible = false;
  // Leading and trailing spaces, a newline, XML special characters and a variable must all come
  // back exactly as written.
  odd.text = QStringLiteral("  <a & \"b\">\n第二行 [TelNo]  ");
  odd.fontFamily = QStringLiteral("Noto Serif CJK SC");
  odd.fontSize = 13.5;
  odd.bold = true;
  odd.align = Qt::AlignRight | Qt::AlignBottom;
  receipt.objects.push_back(odd);
  // A space in the picture's file name must survive the round trip too.
  receipt.find(QStringLiteral("picBill"))->file = QStringLiteral("bill image.png");
  receipt.page = QSizeF(600, 250);

  const QString path = QString::fromStdString(dir.file("PayMoney.rpt"));
  // An empty string from SaveTemplate means success; any other text is the error.
  ASSERT_EQ(SaveTemplate(receipt, path), QString());
  const LoadedTemplate loaded = LoadTemplate(path);
  ASSERT_TRUE(loaded.receipt.has_value()) << loaded.error.toStdString();
  // Comparing the whole template also covers the page size and the edited picture, not just the
  // added object.
  EXPECT_EQ(*loaded.receipt, receipt);
  EXPECT_EQ(loaded.receipt->objects.back(), odd);
}

TEST(ReceiptTemplate, BadFilesGiveAnErrorAndNoTemplate) {
  const struct {
    const char* what;
    const char* xml;
    const char* says;  // part of the error text
  } cases[] = {
      {"not xml", "this is not xml", "第 1 行"},
      {"other root", "<report width='10' height='10'/>", "不是单据模板"},
      {"no page size", "<receipt/>", "width"},
      {"empty page", "<receipt width='0' height='10'/>", "页面大小"},
      {"newer version", "<receipt version='2' width='10' height='10'/>", "版本"},
      {"missing position", "<receipt width='10' height='10'>\n<text name='a' y='1' width='1' height='1'/></receipt>",
       "第 2 行：缺少属性 x"},
      {"negative size", "<receipt width='10' height='10'><text name='a' x='1' y='1' width='-1' height='1'/></receipt>",
       "width"},
      {"number text", "<receipt width='10' height='10'><text name='a' x='1y' y='1' width='1' height='1'/></receipt>",
       "1y"},
      {"no name", "<receipt width='10' height='10'><picture x='1' y='1' width='1' height='1'/></receipt>", "名称"},
      {"same name twice",
       "<receipt width='10' height='10'><text name='moTel' x='1' y='1' width='1' height='1'/>"
       "<text name='MOTEL' x='1' y='1' width='1' height='1'/></receipt>",
       "MOTEL"},
      {"bad alignment",
       "<receipt width='10' height='10'><text name='a' x='1' y='1' width='1' height='1' align='middle'/></receipt>",
       "对齐"},
      {"cut short", "<receipt width='10' height='10'><text name='a' x='1' y='1' width='1' height='1'>ab", "第 1 行"},
  };
  // Each bad file must give no template and an error containing the listed fragment. The fragment
  // is a line number, an attribute name or the offending value, such as "1y" or the second
  // spelling "MOTEL", since names clash regardless of case.
  for (const auto& c : cases) {
    const LoadedTemplate loaded = ParseTemplate(QByteArray(c.xml));
    EXPECT_FALSE(loaded.receipt.has_value()) << c.what;
    EXPECT_TRUE(loaded.error.contains(QString::fromUtf8(c.says))) << c.what << ": " << loaded.error.toStdString();
  }
}

TEST(ReceiptTemplate, MissingFileAndUnknownElements) {
  const LoadedTemplate missing = LoadTemplate(QStringLiteral("/nonexistent/Report/PayMoney.rpt"));
  EXPECT_FALSE(missing.receipt.has_value());
  // The error names the path that could not be read.
  EXPECT_TRUE(missing.error.contains(QStringLiteral("/nonexistent/Report/PayMoney.rpt")));

  // Elements this version does not know are passed over.
  const LoadedTemplate later = ParseTemplate(
      "<receipt width='100' height='50'><barcode name='b'><x/></barcode>"
      "<text name='t' x='1' y='2' width='3' height='4'>[TelNo]</text></receipt>");
  ASSERT_TRUE(later.receipt.has_value()) << later.error.toStdString();
  ASSERT_EQ(later.receipt->objects.size(), 1u);
  // x, y, width and height map onto the rect in that order.
  EXPECT_EQ(later.receipt->objects[0].rect, QRectF(1, 2, 3, 4));
}

}  // namespace
}  // namespace marlo::receipt
