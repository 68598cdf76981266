/*
 * Tests the receipt template designer window against a copy of the shipped template. The Designer
 * fixture copies the template into a temp folder, opens it, stops it from deleting itself on close
 * so TearDown can delete it, and waits until it is shown. saved() rereads the copy from disk. Each
 * test edits through the designer's named child widgets or through mouse events on the page view,
 * then saves and compares the file with the shipped template, while the scripted boxes record any
 * prompt.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "../core/temp_dir.h"
#include "client/platform/receipt/designer_item.h"
#include "client/platform/receipt/receipt_designer.h"
#include "receipt_fixture.h"
#include "scripted_boxes.h"

namespace marlo::receipt {
namespace {

class Designer : public ::testing::Test {
 protected:
  void SetUp() override {
    path = QString::fromStdString(dir.file("PayMoney.rpt"));
    ASSERT_TRUE(QFile::copy(test::ShippedTemplatePath(), path));
    designer = TReceiptDesigner::Open(path);
    ASSERT_NE(designer, nullptr);
    // Without this, the close() in ClosingWithChangesAsksToSave would delete the window and
    // TearDown would delete it a second time.
    designer->setAttribute(Qt::WA_DeleteOnClose, false);
    designer->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(designer));
  }
  void TearDown() override { delete designer; }

  template <typename T>
  T* find(const char* name) const {
    T* widget = designer->findChild<T*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Returns an empty template when the file cannot be loaded.
  ReceiptTemplate saved() const { return LoadTemplate(path).receipt.value_or(ReceiptTemplate{}); }

  test::TempDir dir;
  test::ScriptedBoxesScope boxes;
  QString path;
  TReceiptDesigner* designer = nullptr;
};

TEST_F(Designer, NumericEditsChangeTheSelectedObjectAndAreSaved) {
  designer->selectObject(QStringLiteral("moTel"));
  EXPECT_EQ(find<QLineEdit>("edtName")->text(), QStringLiteral("moTel"));
  EXPECT_EQ(find<QLineEdit>("edtText")->text(), QStringLiteral("[TelNo]"));
  // Selecting an object only fills the fields; it does not count as a change.
  EXPECT_FALSE(designer->modified());

  find<QSpinBox>("spnX")->setValue(333);
  find<QSpinBox>("spnH")->setValue(40);
  QLineEdit* text = find<QLineEdit>("edtText");
  text->selectAll();
  // Typed character by character, as an input method hands Chinese text over.
  for (const QChar c : QStringLiteral("电话：[TelNo]")) QTest::sendKeyEvent(QTest::Click, text, Qt::Key_unknown, QString(c), Qt::NoModifier);
  // Index 2 of the alignment box is right alignment, as the saved align checked below shows.
  find<QComboBox>("cmbAlign")->setCurrentIndex(2);
  find<QCheckBox>("ckbBold")->setChecked(false);
  EXPECT_TRUE(designer->modified());
  EXPECT_TRUE(designer->windowTitle().endsWith(QStringLiteral("*")));

  QTest::mouseClick(find<QPushButton>("btnSave"), Qt::LeftButton);
  EXPECT_FALSE(designer->modified());
  const ReceiptTemplate file = saved();
  const ReceiptObject* tel = file.find(QStringLiteral("moTel"));
  ASSERT_NE(tel, nullptr);
  const QRectF shipped = test::ShippedTemplate().find(QStringLiteral("moTel"))->rect;
  // Only x and height were edited, so y and width must stay as shipped.
  EXPECT_EQ(tel->rect, QRectF(333, shipped.y(), shipped.width(), 40));
  EXPECT_EQ(tel->text, QStringLiteral("电话：[TelNo]"));
  EXPECT_EQ(tel->align & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_FALSE(tel->bold);
  // Everything else as it was.
  ReceiptTemplate expected = test::ShippedTemplate();
  *expected.find(QStringLiteral("moTel")) = *tel;
  EXPECT_EQ(file, expected);
  EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(Designer, DraggingAnObjectMovesItOnWholeUnits) {
  DesignerItem* item = designer->itemNamed(QStringLiteral("moDXMoney"));
  ASSERT_NE(item, nullptr);
  QGraphicsView* view = find<QGraphicsView>("gvPage");
  QWidget* viewport = view->viewport();
  const QRectF before = item->object().rect;
  // The press point lies 30,10 inside the object so that it hits the item. The drop lies 40 right
  // and 25 down, and the rect must move by exactly that amount.
  const QPoint grab = view->mapFromScene(before.topLeft() + QPointF(30, 10));
  const QPoint drop = grab + QPoint(40, 25);

  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, grab);
  EXPECT_EQ(designer->selectedItem(), item);
  for (const QPoint& at : {grab + QPoint(10, 5), drop}) {
    // An intermediate move is sent before the drop, both with the left button held.
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
  }
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, drop);

  EXPECT_EQ(item->object().rect, before.translated(40, 25));
  // The position boxes follow the drag as rounded whole numbers.
  EXPECT_EQ(find<QSpinBox>("spnX")->value(), qRound(before.x()) + 40);
  EXPECT_EQ(find<QSpinBox>("spnY")->value(), qRound(before.y()) + 25);
  EXPECT_TRUE(designer->modified());
  ASSERT_TRUE(designer->save());
  EXPECT_EQ(saved().find(QStringLiteral("moDXMoney"))->rect, before.translated(40, 25));
}

TEST_F(Designer, AddRenameAndDeleteObjects) {
  QTest::mouseClick(find<QPushButton>("btnAddText"), Qt::LeftButton);
  DesignerItem* added = designer->selectedItem();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->object().name, QStringLiteral("Memo1"));

  // A name already used is refused and the object keeps its own.
  QLineEdit* name = find<QLineEdit>("edtName");
  // Names clash regardless of letter case: MOTEL collides with moTel, so one error box appears and
  // the field reverts to Memo1.
  name->setText(QStringLiteral("MOTEL"));
  // Emitted directly to run the rename that leaving the field would trigger.
  emit name->editingFinished();
  EXPECT_EQ(added->object().name, QStringLiteral("Memo1"));
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].kind, ui::BoxKind::Error);
  EXPECT_EQ(name->text(), QStringLiteral("Memo1"));

  name->setText(QStringLiteral("labShop"));
  emit name->editingFinished();
  EXPECT_EQ(added->object().name, QStringLiteral("labShop"));

  designer->selectObject(QStringLiteral("moBillMemo"));
  QTest::mouseClick(find<QPushButton>("btnDelete"), Qt::LeftButton);
  ASSERT_TRUE(designer->save());
  const ReceiptTemplate file = saved();
  EXPECT_NE(file.find(QStringLiteral("labShop")), nullptr);
  EXPECT_EQ(file.find(QStringLiteral("moBillMemo")), nullptr);
  // One object was added and one deleted, so the count equals the shipped template's.
  EXPECT_EQ(file.objects.size(), test::ShippedTemplate().objects.size());
}

TEST_F(Designer, ClosingWithChangesAsksToSave) {
  designer->selectObject(QStringLiteral("moTel"));
  find<QSpinBox>("spnY")->setValue(5);
  // The queued yes answers the save question, so close() saves and returns true.
  boxes->yesAnswers = {true};
  EXPECT_TRUE(designer->close());
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].kind, ui::BoxKind::Question);
  EXPECT_EQ(saved().find(QStringLiteral("moTel"))->rect.y(), 5);
}

// A missing file and a truncated one each give nullptr and one error box, and the second box names
// the broken file.
TEST(DesignerOpen, MissingOrBrokenTemplateIsReportedWithoutAWindow) {
  test::TempDir dir;
  test::ScriptedBoxesScope boxes;
  EXPECT_EQ(TReceiptDesigner::Open(QString::fromStdString(dir.file("PayMoney.rpt"))), nullptr);
  dir.write("broken.rpt", "<receipt width='10'");
  EXPECT_EQ(TReceiptDesigner::Open(QString::fromStdString(dir.file("broken.rpt"))), nullptr);
  ASSERT_EQ(boxes->shown.size(), 2u);
  EXPECT_EQ(boxes->shown[0].kind, ui::BoxKind::Error);
  EXPECT_TRUE(boxes->shown[1].text.contains(QStringLiteral("broken.rpt")));
}

}  // namespace
}  // namespace marlo::receipt
