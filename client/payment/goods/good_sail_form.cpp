#include "client/payment/goods/good_sail_form.h"

#include "client/payment/sale/item_sales.h"
#include "client/platform/message_boxes.h"
#include "client/platform/two_decimals.h"
#include "ui_TGoodSailForm.h"

namespace marlo {

TGoodSailForm::TGoodSailForm(const QString& goodNo, const QString& name, const QString& model, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TGoodSailForm>()) {
  ui_->setupUi(this);
  ui_->edtNO->setText(goodNo);
  ui_->edtName->setText(name);
  ui_->edtGG->setText(model);
  AcceptTwoDecimals(ui_->edtNum, 999999);
  connect(ui_->Button2, &QPushButton::clicked, this, &TGoodSailForm::Button2Click);
  connect(ui_->Button1, &QPushButton::clicked, this, &QDialog::reject);
}

TGoodSailForm::~TGoodSailForm() = default;

void TGoodSailForm::Button2Click() {
  // Hundredths of a unit, rounded, as money is in fen.
  const std::optional<int32_t> quantity = FaceValueFen(ui_->edtNum->text());
  if (!quantity) {
    ui::InfoBox(QStringLiteral("请输入购买数量"), QString(), this);
    ui_->edtNum->setFocus();
    return;
  }
  quantityX100_ = *quantity;
  accept();
}

}  // namespace marlo
