#include "client/payment/numbers/jp_form.h"

#include "client/payment/sale/item_sales.h"
#include "client/platform/message_boxes.h"
#include "client/platform/two_decimals.h"
#include "ui_TJPForm.h"

namespace marlo {

TJPForm::TJPForm(const QString& number, int32_t latestFen, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TJPForm>()), latestFen_(latestFen) {
  ui_->setupUi(this);
  ui_->edtPhone->setText(number);
  ui_->edtPrice->setText(QString::number(latestFen / 100.0, 'f', 2));
  AcceptTwoDecimals(ui_->edtNewPrice, 99999999);
  connect(ui_->BitBtn1, &QPushButton::clicked, this, &TJPForm::BitBtn1Click);
  connect(ui_->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TJPForm::~TJPForm() = default;

void TJPForm::BitBtn1Click() {
  // A positive offer in fen, rounded; what does not read as one is no offer.
  const std::optional<int32_t> offer = FaceValueFen(ui_->edtNewPrice->text());
  const QString refusal = !offer ? QStringLiteral("请输入报价！")
                          : *offer <= latestFen_ ? QStringLiteral("您的报价低于当前最新报价！")
                                                 : QString();
  if (!refusal.isEmpty()) {
    ui::ErrorBox(refusal, QString(), this);
    ui_->edtNewPrice->setFocus();
    return;
  }
  offerFen_ = *offer;
  accept();
}

}  // namespace marlo
