/*
 * Dialog that shows the number and its latest price and reads a new price of at most two decimals.
 * OK stores the offer and accepts only when it is above the latest price; otherwise it shows the
 * reason and stays open.
 */
#include "client/payment/numbers/jp_form.h"

#include "client/platform/message_boxes.h"
#include "client/platform/two_decimals.h"
#include "client/shell/main/quick_topup.h"
#include "ui_TJPForm.h"

namespace marlo {

TJPForm::TJPForm(const QString& number, Money latest, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TJPForm>()), latest_(latest) {
  ui_->setupUi(this);
  ui_->edtPhone->setText(number);
  ui_->edtPrice->setText(QString::fromStdString(FormatYuan(latest)));
  // Limits what can be typed in the offer box to amounts of at most two decimals.
  AcceptTwoDecimals(ui_->edtNewPrice, 99999999);
  connect(ui_->BitBtn1, &QPushButton::clicked, this, &TJPForm::BitBtn1Click);
  connect(ui_->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TJPForm::~TJPForm() = default;

void TJPForm::BitBtn1Click() {
  // A positive offer of at most two decimals; what does not read as one is no offer.
  const std::optional<Money> offer = ReadSaleAmount(ui_->edtNewPrice->text(), nullptr);
  // An equal offer is refused: with a latest price of 100.00, an offer of 100.00 gets the second
  // message.
  const QString refusal = !offer ? QStringLiteral("请输入报价！")
                          : *offer <= latest_ ? QStringLiteral("您的报价低于当前最新报价！")
                                              : QString();
  if (!refusal.isEmpty()) {
    ui::ErrorBox(refusal, QString(), this);
    ui_->edtNewPrice->setFocus();
    return;
  }
  // offer_ is set only here, so after a cancel offer() returns the default Money.
  offer_ = *offer;
  accept();
}

}  // namespace marlo
