/*
 * Tests how receipt templates turn into drawn output: ExpandVariables replaces bracketed names
 * with values from a GetValue callback, and ReceiptReport renders a loaded template to any
 * QPaintDevice, returning the objects it drew with their final rectangles and texts. The
 * ReceiptPage fixture loads the shipped template, serves variables from a map and installs a
 * before-print hook that applies per-field offsets through ApplyReceiptOffsets. Each test can
 * therefore edit the map or the offsets before rendering.
 */
#include <QDateTime>
#include <QImage>
#include <QPicture>

#include <gtest/gtest.h>

#include <map>

#include "client/platform/receipt/receipt_offsets.h"
#include "client/platform/receipt/receipt_report.h"
#include "receipt_fixture.h"

namespace marlo::receipt {
namespace {

TEST(ReceiptVariables, ExpandedFromTheCallback) {
  const GetValue values = [](const QString& name) -> QVariant {
    if (name == QLatin1String("TelNo")) return QStringLiteral("13800138000");
    if (name == QLatin1String("PayMoney")) return 50.0;
    if (name == QLatin1String("Rest")) return 12.5;
    if (name == QLatin1String("Count")) return 3;
    if (name == QLatin1String("When")) return QDateTime(QDate(2024, 2, 9), QTime(8, 5, 7));
    if (name == QLatin1String("Nothing")) return QVariant(QMetaType::fromType<QString>());
    return QVariant();
  };
  const struct {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"号码：[TelNo]", "号码：13800138000"},
      {"[PayMoney]元 余额[Rest] [Count]笔", "50.00元 余额12.50 3笔"},
      {"[When]", "2024-02-09 08:05:07"},
      {"[Nothing][Unknown]|", "|"},
      {"[ TelNo ]", "13800138000"},
      {"a [b", "a [b"},
      {"]x[", "]x["},
      {"", ""},
  };
  // Doubles print with two decimals (50.0 gives "50.00"), ints as they are, and date-times as
  // yyyy-MM-dd HH:mm:ss. A null or unknown value becomes empty text, spaces inside the brackets
  // are trimmed, and a bracket without its partner stays literal.
  for (const auto& c : cases)
    EXPECT_EQ(ExpandVariables(QString::fromUtf8(c.text), values), QString::fromUtf8(c.expanded)) << c.text;
  // A default-constructed GetValue holds no callback, so every variable expands to nothing.
  EXPECT_EQ(ExpandVariables(QStringLiteral("[TelNo]!"), GetValue()), QStringLiteral("!"));
}

// The shipped template printed with offsets on every field and a value for
// every variable: each field's text sits at its own place moved by its own
// offset, once, however often the page is drawn.
class ReceiptPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(report.load(test::ShippedTemplatePath())) << report.error().toStdString();
    for (size_t i = 0; i < 8; ++i) {
      // Each field gets its own offset: index i moves by (3i + 1, -2i), so index 2 moves by (7,
      // -4) and no two fields share one.
      moX[i] = static_cast<int32_t>(3 * i + 1);
      moY[i] = -static_cast<int32_t>(2 * i);
    }
    report.setGetValue([this](const QString& name) {
      const auto found = values.find(name);
      return found == values.end() ? QVariant() : found->second;
    });
    report.setBeforePrint([this](ReceiptTemplate& page) {
      ++beforePrintRuns;
      // Offset indexes line up with the order of expected in the first test: 0 is moDate, 1 is
      // moTel, and so on up to 7, moBillMemo.
      ApplyReceiptOffsets(page, moX, moY);
    });
  }

  // emplace ignores later duplicates, so the first drawn object with a given name is the one kept.
  static std::map<QString, DrawnObject> ByName(const std::vector<DrawnObject>& drawn) {
    std::map<QString, DrawnObject> byName;
    for (const DrawnObject& object : drawn) byName.emplace(object.name, object);
    return byName;
  }

  ReceiptReport report;
  std::array<int32_t, 8> moX{}, moY{};
  int beforePrintRuns = 0;
  std::map<QString, QVariant> values = {
      {"JFDate", "2024-02-09 08:05:07"}, {"TelNo", "13800138000"}, {"PayItem", "预存话费"},
      {"PayMoney", 50.0},               {"DXMoney", "伍拾元整"},   {"Adress", "常州市新北区通江路 8 号"},
      {"BillMemo", "谢谢惠顾"}};
};

TEST_F(ReceiptPage, FieldsCarryTheirValuesAtTheirPlacePlusOffsetOnce) {
  const struct {
    const char* name;
    const char* text;
  } expected[] = {{"moDate", "2024-02-09 08:05:07"}, {"moTel", "13800138000"}, {"moPayItem", "预存话费"},
                  {"moPayMoney", "50.00"},              {"moDXMoney", "伍拾元整"},   {"moHJMoney", "50.00"},
                  {"moAdress", "常州市新北区通江路 8 号"}, {"moBillMemo", "谢谢惠顾"}};
  QImage image(report.design().page.toSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPicture picture;
  // Rendering to an image, then a picture, then the same image again checks that the offset is not
  // added again on each pass: every time the result must be the template's own rect moved once.
  for (QPaintDevice* device : {static_cast<QPaintDevice*>(&image), static_cast<QPaintDevice*>(&picture),
                               static_cast<QPaintDevice*>(&image)}) {
    const auto drawn = report.render(*device);
    ASSERT_TRUE(drawn.has_value());
    const auto byName = ByName(*drawn);
    for (size_t i = 0; i < 8; ++i) {
      const QString name = QLatin1String(expected[i].name);
      ASSERT_TRUE(byName.count(name)) << expected[i].name;
      const QRectF own = report.design().find(name)->rect;
      // For moTel at index 1 this is its own rect moved by (4, -2).
      EXPECT_EQ(byName.at(name).rect, own.translated(moX[i], moY[i])) << expected[i].name;
      EXPECT_EQ(byName.at(name).text, QString::fromUtf8(expected[i].text)) << expected[i].name;
    }
    // Labels stay where they are; the bill picture is not printed.
    EXPECT_EQ(byName.at(QStringLiteral("labTel")).rect, report.design().find(QStringLiteral("labTel"))->rect);
    EXPECT_EQ(byName.count(QStringLiteral("picBill")), 0u);
  }
  EXPECT_EQ(beforePrintRuns, 3);
  // The loaded template itself never moves.
  EXPECT_TRUE(report.design().find(QStringLiteral("picBill"))->visible);
}

TEST_F(ReceiptPage, InkLandsInsideTheMovedFields) {
  // A large offset on the number field: its text is drawn there and not at
  // the template's own place.
  moX[1] = 0;
  // Moving 200 units down puts the text wholly outside its own box, so ink left in the original
  // box would mean the offset was ignored.
  moY[1] = 200;
  values = {{"TelNo", "13800138000"}};
  QImage image(report.design().page.toSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  ASSERT_TRUE(report.render(image).has_value());
  // Inside the field's box, clear of its neighbours' anti-aliased edges.
  const QRect own = report.design().find(QStringLiteral("moTel"))->rect.toRect().adjusted(2, 2, -2, -2);
  // Any pixel other than pure white counts as ink.
  auto inked = [&](const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
  };
  EXPECT_FALSE(inked(own));
  EXPECT_TRUE(inked(own.translated(0, 200)));
}

TEST_F(ReceiptPage, EmptyAmountLeavesTheMoneyFieldsEmpty) {
  values.erase(QStringLiteral("PayMoney"));
  values.erase(QStringLiteral("DXMoney"));
  // A null QString value must expand to empty text, the same as a missing entry.
  values[QStringLiteral("PayItem")] = QVariant(QMetaType::fromType<QString>());
  QImage image(10, 10, QImage::Format_RGB32);
  const auto byName = ByName(*report.render(image));
  // moHJMoney shares [PayMoney] with moPayMoney, so dropping that one variable empties both.
  for (const char* name : {"moPayMoney", "moDXMoney", "moHJMoney", "moPayItem"})
    EXPECT_EQ(byName.at(QLatin1String(name)).text, QString()) << name;
  EXPECT_EQ(byName.at(QStringLiteral("moTel")).text, QStringLiteral("13800138000"));
}

TEST(ReceiptOffsets, SkipFieldsTheTemplateLacks) {
  ReceiptTemplate receipt;
  ReceiptObject tel;
  tel.name = QStringLiteral("MOTEL");  // names compare without case
  tel.rect = QRectF(10, 10, 50, 20);
  ReceiptObject other = tel;
  other.name = QStringLiteral("labTel");
  receipt.objects = {tel, other};
  std::array<int32_t, 8> moX{}, moY{};
  moX.fill(5);
  moY.fill(7);
  ApplyReceiptOffsets(receipt, moX, moY);  // no picBill, six fields missing: nothing to complain about
  // Every offset is (5, 7), so the case-blind match moves MOTEL to (15, 17) whatever index it
  // takes; labTel is not an offset field and stays put.
  EXPECT_EQ(receipt.objects[0].rect, QRectF(15, 17, 50, 20));
  EXPECT_EQ(receipt.objects[1].rect, QRectF(10, 10, 50, 20));
}

}  // namespace
}  // namespace marlo::receipt
