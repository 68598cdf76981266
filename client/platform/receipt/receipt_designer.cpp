/*
 * A window that edits one receipt template: each object becomes a DesignerItem in a graphics scene
 * over a white page, and a side panel of fields shows and edits the one selected item. Items
 * change by two paths, dragging (the item's moved signal) and the fields (applyFields, applyName).
 * showSelected fills the fields from the item and sets showing_ meanwhile, so its own setValue
 * calls are not taken as edits. items_ keeps the template's object order for saving; every edit
 * sets the modified flag, which save clears and closeEvent checks.
 */
#include "client/platform/receipt/receipt_designer.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QSignalBlocker>

#include "client/platform/message_boxes.h"
#include "client/platform/receipt/designer_item.h"
#include "ui_TReceiptDesigner.h"

namespace marlo::receipt {
namespace {

constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};

// Gives the index in kAlignments of the first horizontal flag set, which is also the align combo's
// index; 0 (left) when none is set. Example: AlignRight | AlignVCenter gives 2.
int AlignIndex(Qt::Alignment align) {
  for (int i = 0; i < 3; ++i)
    if (align & kAlignments[i]) return i;
  return 0;
}

}  // namespace

// A window is made only from a template that loaded; it deletes itself when closed
// (WA_DeleteOnClose).
TReceiptDesigner* TReceiptDesigner::Open(const QString& path, QWidget* parent) {
  LoadedTemplate loaded = LoadTemplate(path);
  if (!loaded.receipt) {
    ui::ErrorBox(loaded.error, QString(), parent);
    return nullptr;
  }
  return new TReceiptDesigner(path, *loaded.receipt, parent);
}

TReceiptDesigner::TReceiptDesigner(QString path, const ReceiptTemplate& receipt, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TReceiptDesigner>()), path_(std::move(path)), page_(receipt.page) {
  ui_->setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  scene_ = new QGraphicsScene(this);
  // The scene is exactly the page in report units, so item positions are page positions.
  scene_->setSceneRect(QRectF(QPointF(0, 0), page_));
  auto* paper = scene_->addRect(scene_->sceneRect(), QPen(Qt::darkGray), QBrush(Qt::white));
  // The paper lies below pictures (z 0) and text objects (z 1).
  paper->setZValue(-1);
  ui_->gvPage->setScene(scene_);
  ui_->gvPage->setBackgroundBrush(QColor(200, 200, 200));
  ui_->gvPage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  for (const ReceiptObject& object : receipt.objects) addItem(object);

  connect(scene_, &QGraphicsScene::selectionChanged, this, &TReceiptDesigner::showSelected);
  for (QSpinBox* spin : {ui_->spnX, ui_->spnY, ui_->spnW, ui_->spnH})
    connect(spin, &QSpinBox::valueChanged, this, &TReceiptDesigner::applyFields);
  connect(ui_->spnFontSize, &QDoubleSpinBox::valueChanged, this, &TReceiptDesigner::applyFields);
  // textEdited, unlike textChanged, fires only when the operator types.
  connect(ui_->edtText, &QLineEdit::textEdited, this, &TReceiptDesigner::applyFields);
  connect(ui_->cmbAlign, &QComboBox::currentIndexChanged, this, &TReceiptDesigner::applyFields);
  connect(ui_->ckbBold, &QCheckBox::toggled, this, &TReceiptDesigner::applyFields);
  // The name is applied only when editing finishes, so a half-typed name is never checked against
  // the others.
  connect(ui_->edtName, &QLineEdit::editingFinished, this, &TReceiptDesigner::applyName);
  connect(ui_->btnSave, &QPushButton::clicked, this, &TReceiptDesigner::save);
  connect(ui_->btnAddText, &QPushButton::clicked, this, &TReceiptDesigner::addText);
  connect(ui_->btnDelete, &QPushButton::clicked, this, &TReceiptDesigner::deleteSelected);
  connect(ui_->btnClose, &QPushButton::clicked, this, &QWidget::close);
  showSelected();
  // Also sets the first window title.
  setModified(false);
}

TReceiptDesigner::~TReceiptDesigner() {
  // The scene's items go before the fields; their selection changes must not
  // reach this half-destroyed window.
  disconnect(scene_, nullptr, this, nullptr);
  // items_ holds pointers the scene owns; it is emptied first so no pointer outlives its item.
  items_.clear();
  delete scene_;
}

DesignerItem* TReceiptDesigner::addItem(const ReceiptObject& object) {
  // Pictures are looked up in the template file's folder.
  auto* item = new DesignerItem(object, QFileInfo(path_).absolutePath());
  scene_->addItem(item);
  items_.push_back(item);
  connect(item, &DesignerItem::moved, this, [this, item] {
    // A drag of the shown item changes its position, so the X and Y fields are refilled.
    if (item == selectedItem()) showSelected();
    setModified(true);
  });
  return item;
}

ReceiptTemplate TReceiptDesigner::currentTemplate() const {
  ReceiptTemplate receipt;
  receipt.page = page_;
  for (const DesignerItem* item : items_) receipt.objects.push_back(item->object());
  return receipt;
}

DesignerItem* TReceiptDesigner::selectedItem() const {
  const QList<QGraphicsItem*> selected = scene_->selectedItems();
  // Null unless exactly one item is selected, so a multiple selection disables the fields.
  return selected.size() == 1 ? dynamic_cast<DesignerItem*>(selected.front()) : nullptr;
}

DesignerItem* TReceiptDesigner::itemNamed(const QString& name) const {
  // Case-insensitive, the same rule the template loader uses for duplicate names.
  for (DesignerItem* item : items_)
    if (item->object().name.compare(name, Qt::CaseInsensitive) == 0) return item;
  return nullptr;
}

void TReceiptDesigner::selectObject(const QString& name) {
  scene_->clearSelection();
  if (DesignerItem* item = itemNamed(name)) item->setSelected(true);
}

void TReceiptDesigner::showSelected() {
  showing_ = true;
  const DesignerItem* item = selectedItem();
  ui_->gbObject->setEnabled(item != nullptr);
  ui_->btnDelete->setEnabled(item != nullptr);
  // With nothing selected a default object fills the fields, which clears them.
  const ReceiptObject shown = item ? item->object() : ReceiptObject{};
  const bool text = shown.kind == ObjectKind::Text;
  ui_->edtName->setText(shown.name);
  ui_->spnX->setValue(qRound(shown.rect.x()));
  ui_->spnY->setValue(qRound(shown.rect.y()));
  ui_->spnW->setValue(qRound(shown.rect.width()));
  ui_->spnH->setValue(qRound(shown.rect.height()));
  ui_->edtText->setText(shown.text);
  ui_->spnFontSize->setValue(shown.fontSize);
  ui_->cmbAlign->setCurrentIndex(AlignIndex(shown.align));
  ui_->ckbBold->setChecked(shown.bold);
  for (QWidget* field : {static_cast<QWidget*>(ui_->edtText), static_cast<QWidget*>(ui_->spnFontSize),
                         static_cast<QWidget*>(ui_->cmbAlign), static_cast<QWidget*>(ui_->ckbBold)})
    field->setEnabled(text);
  showing_ = false;
}

void TReceiptDesigner::applyFields() {
  DesignerItem* item = selectedItem();
  if (showing_ || item == nullptr) return;
  ReceiptObject object = item->object();
  // Every field is read back on each change, so one changed spin box rebuilds the whole rectangle.
  object.rect = QRectF(ui_->spnX->value(), ui_->spnY->value(), ui_->spnW->value(), ui_->spnH->value());
  if (object.kind == ObjectKind::Text) {
    object.text = ui_->edtText->text();
    object.fontSize = ui_->spnFontSize->value();
    object.bold = ui_->ckbBold->isChecked();
    // Only the horizontal part comes from the combo; the vertical alignment read from the file is
    // kept.
    object.align = (object.align & Qt::AlignVertical_Mask) | kAlignments[ui_->cmbAlign->currentIndex()];
  }
  // An edit that leaves the object as it was, such as a value set back, does not mark the template
  // modified.
  if (object == item->object()) return;
  item->setObject(object);
  setModified(true);
}

void TReceiptDesigner::applyName() {
  DesignerItem* item = selectedItem();
  if (showing_ || item == nullptr) return;
  const QString name = ui_->edtName->text().trimmed();
  if (name == item->object().name) return;
  const DesignerItem* other = itemNamed(name);
  // An empty name, or one another object already has in any letter case, is refused.
  if (name.isEmpty() || (other != nullptr && other != item)) {
    ui::ErrorBox(name.isEmpty() ? QStringLiteral("对象名称不能为空！") : QStringLiteral("对象名称 %1 已存在！").arg(name),
                 QString(), this);
    // Puts the item's current name back into the field.
    showSelected();
    return;
  }
  ReceiptObject object = item->object();
  object.name = name;
  item->setObject(object);
  setModified(true);
}

void TReceiptDesigner::addText() {
  ReceiptObject object;
  object.kind = ObjectKind::Text;
  // Takes the first MemoN no object has: with Memo1 and Memo2 present the new one is Memo3.
  for (int n = 1; object.name.isEmpty(); ++n) {
    const QString name = QStringLiteral("Memo%1").arg(n);
    if (itemNamed(name) == nullptr) object.name = name;
  }
  object.rect = QRectF(20, 20, 160, 26);
  object.text = QStringLiteral("文本");
  object.fontSize = 11;
  // Clearing first leaves the new item as the only selection, so the fields show it.
  scene_->clearSelection();
  addItem(object)->setSelected(true);
  setModified(true);
}

void TReceiptDesigner::deleteSelected() {
  DesignerItem* item = selectedItem();
  if (item == nullptr) return;
  // Taken out of items_ before deletion, so itemNamed and currentTemplate never meet the freed
  // pointer.
  std::erase(items_, item);
  delete item;  // leaves the scene, which reports the selection change
  setModified(true);
}

bool TReceiptDesigner::save() {
  const QString error = SaveTemplate(currentTemplate(), path_);
  if (!error.isEmpty()) {
    ui::ErrorBox(error, QString(), this);
    return false;
  }
  setModified(false);
  return true;
}

void TReceiptDesigner::setModified(bool modified) {
  modified_ = modified;
  setWindowTitle(QStringLiteral("单据设计 - %1%2").arg(QFileInfo(path_).fileName(), modified ? QStringLiteral(" *") : QString()));
}

void TReceiptDesigner::closeEvent(QCloseEvent* event) {
  // The close is stopped only when the operator chose to save and saving failed; answering No
  // closes without saving.
  if (modified_ && ui::AskYesNo(QStringLiteral("单据模板已修改，是否保存？"), false, QString(), this) && !save()) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace marlo::receipt
