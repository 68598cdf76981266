#include "client/payment/goods/good_sail_form.h"

#include "client/platform/message_boxes.h"
#include "client/platform/two_decimals.h"
#include "client/shell/main/quick_topup.h"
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
  // Hundredths of a unit, read as money is read in fen: at most two
  // decimals, above zero, within the request's field.
  const std::optional<Money> quantity = ReadSaleAmount(ui_->edtNum->text(), nullptr);
  if (!quantity) {
    ui::InfoBox(QStringLiteral("请输入购买数量"), QString(), this);
    ui_->edtNum->setFocus();
    return;
  }
  quantityX100_ = static_cast<int32_t>(quantity->fen());
  accept();
}

}  // namespace marlo
