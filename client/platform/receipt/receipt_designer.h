// The receipt designer: the template's page with its objects, which the
// operator selects and drags or edits numerically (position, size, text,
// font size, alignment), and saves back to the template file.
#pragma once

#include <QWidget>

#include <memory>
#include <vector>

#include "client/platform/receipt/receipt_template.h"

class QGraphicsScene;

namespace Ui {
class TReceiptDesigner;
}

namespace marlo::receipt {

class DesignerItem;

class TReceiptDesigner final : public QWidget {
  Q_OBJECT

 public:
  // Loads the template; a file that cannot be used is reported in an error
  // box and no window is made (nullptr).
  static TReceiptDesigner* Open(const QString& path, QWidget* parent = nullptr);
  ~TReceiptDesigner() override;
  TReceiptDesigner(const TReceiptDesigner&) = delete;
  TReceiptDesigner& operator=(const TReceiptDesigner&) = delete;

  // The template as it stands in the window.
  ReceiptTemplate currentTemplate() const;
  bool modified() const { return modified_; }
  const QString& path() const { return path_; }

  // Writes the template to its file; an error box when it cannot.
  bool save();

  void selectObject(const QString& name);
  DesignerItem* selectedItem() const;
  DesignerItem* itemNamed(const QString& name) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TReceiptDesigner(QString path, const ReceiptTemplate& receipt, QWidget* parent);

  DesignerItem* addItem(const ReceiptObject& object);
  void showSelected();
  void applyFields();
  void applyName();
  void addText();
  void deleteSelected();
  void setModified(bool modified);

  std::unique_ptr<Ui::TReceiptDesigner> ui_;
  QString path_;
  QSizeF page_;
  QGraphicsScene* scene_;
  std::vector<DesignerItem*> items_;  // in the template's order; owned by the scene
  bool modified_ = false;
  bool showing_ = false;  // filling the fields, not editing them
};

}  // namespace marlo::receipt
