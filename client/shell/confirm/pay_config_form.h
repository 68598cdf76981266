// TPayConfigForm: every sale that takes money from the account is confirmed
// here, with what is being sold in large type and the pay password.
// ConfirmPayment is how the sale handlers use it.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "common/money.h"

namespace Ui {
class TPayConfigForm;
}

namespace marlo {

class TPayConfigForm final : public QDialog {
  Q_OBJECT

 public:
  explicit TPayConfigForm(QWidget* parent = nullptr);
  ~TPayConfigForm() override;
  TPayConfigForm(const TPayConfigForm&) = delete;
  TPayConfigForm& operator=(const TPayConfigForm&) = delete;

  Ui::TPayConfigForm& ui() { return *ui_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<Ui::TPayConfigForm> ui_;
};

struct PaymentConfirmation {
  bool confirmed = false;
  QString payPassword;  // as typed, also when cancelled
  bool arrears = false;
  QString arrearsPerson;  // trimmed
};

// Shows the dialog modally. `amount` is shown with two decimals and the unit
// (a quantity of units travels as hundredths, as an amount does in fen). The dialog checks nothing: an empty password
// comes back empty and the server judges it.
PaymentConfirmation ConfirmPayment(const QString& caption, const QString& numberLabel, const QString& numberText,
                                   Money amount, const QString& amountLabel, const QString& unit,
                                   const QString& location = QString(), QWidget* parent = nullptr);

}  // namespace marlo
