/*
 * Builds the payment confirmation dialog from its designer form, fills its read-only fields from
 * the caller's values, runs it modally and returns what the operator typed and ticked. OK accepts
 * and the second button rejects, with nothing validated in between.
 */
#include "client/shell/confirm/pay_config_form.h"

#include "client/shell/confirm/pay_config_text.h"
#include "ui_TPayConfigForm.h"

namespace marlo {

TPayConfigForm::TPayConfigForm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TPayConfigForm>()) {
  ui_->setupUi(this);
  connect(ui_->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TPayConfigForm::~TPayConfigForm() = default;

void TPayConfigForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // After the base class has shown the dialog, focus goes to the pay password on every showing, so
  // typing can start at once.
  ui_->edtPayPW->setFocus(Qt::OtherFocusReason);
}

PaymentConfirmation ConfirmPayment(const QString& caption, const QString& numberLabel, const QString& numberText,
                                   Money amount, const QString& amountLabel, const QString& unit,
                                   const QString& location, QWidget* parent) {
  TPayConfigForm form(parent);
  Ui::TPayConfigForm& ui = form.ui();
  form.setWindowTitle(caption);
  ui.labXM->setText(numberLabel);
  ui.edtPayTel->setText(GroupNumber(numberText));
  ui.edtMoney->setText(AmountText(amount, unit));
  ui.labNum->setText(amountLabel);
  ui.edtGSD->setText(location);
  const bool confirmed = form.exec() == QDialog::Accepted;
  // Read after exec returns while the form still lives on the stack; a cancel returns the same
  // fields with confirmed false.
  return PaymentConfirmation{confirmed, ui.edtPayPW->text(), ui.ckbISQF->isChecked(), ui.edtJBR->text().trimmed()};
}

}  // namespace marlo
