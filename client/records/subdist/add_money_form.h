// TAddMoneyForm "金额": asks for an amount and a note. Its caller sets the
// caption, the two label texts and the balance shown before showing it.
#pragma once

#include <QDialog>

#include <optional>

#include "common/money.h"

class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;

namespace marlo {

class TAddMoneyForm final : public QDialog {
  Q_OBJECT
 public:
  explicit TAddMoneyForm(QWidget* parent = nullptr);

  void setTexts(const QString& caption, const QString& balanceLabel, const QString& amountLabel);
  void setBalance(Money balance);
  // The amount typed; set once the dialog closed with OK.
  std::optional<Money> amount() const;
  QString note() const;

 public slots:
  void BitBtn2Click();  // 确定
  void BitBtn1Click();  // 取消

 private:
  QLabel* labYE = nullptr;
  QLabel* labAdd = nullptr;
  QDoubleSpinBox* edtRestMoney = nullptr;
  QDoubleSpinBox* edtAddMoney = nullptr;
  QPlainTextEdit* moBZ = nullptr;
};

}  // namespace marlo
