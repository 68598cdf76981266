#include "client/records/subdist/add_money_form.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/platform/message_boxes.h"
#include "client/records/dialog_parts.h"

namespace marlo {

namespace {

constexpr int kNoteChars = 90;

QDoubleSpinBox* MoneyBox(const char* name, QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setDecimals(2);
  box->setRange(-99999999, 99999999);
  box->setButtonSymbols(QAbstractSpinBox::NoButtons);
  return box;
}

}  // namespace

TAddMoneyForm::TAddMoneyForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TAddMoneyForm"));
  setWindowTitle(QStringLiteral("金额"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("充值信息"), this);
  auto* form = new QFormLayout(group);
  labYE = new QLabel(group);
  labYE->setObjectName(QStringLiteral("labYE"));
  edtRestMoney = MoneyBox("edtRestMoney", group);
  edtRestMoney->setReadOnly(true);
  form->addRow(labYE, edtRestMoney);
  labAdd = new QLabel(group);
  labAdd->setObjectName(QStringLiteral("labAdd"));
  edtAddMoney = MoneyBox("edtAddMoney", group);
  form->addRow(labAdd, edtAddMoney);
  moBZ = LimitedMemo("moBZ", kNoteChars, group);
  form->addRow(QStringLiteral("备    注："), moBZ);
  layout->addWidget(group);
  // OK is BitBtn2 and cancel BitBtn1 in this dialog.
  const DialogButtons buttons =
      AddDialogButtons(this, layout, "BitBtn2", QStringLiteral("确定"), "BitBtn1", QStringLiteral("取消"));
  connect(buttons.ok, &QPushButton::clicked, this, &TAddMoneyForm::BitBtn2Click);
  connect(buttons.cancel, &QPushButton::clicked, this, &TAddMoneyForm::BitBtn1Click);
}

void TAddMoneyForm::setTexts(const QString& caption, const QString& balanceLabel, const QString& amountLabel) {
  setWindowTitle(caption);
  labYE->setText(balanceLabel);
  labAdd->setText(amountLabel);
}

void TAddMoneyForm::setBalance(double yuan) { edtRestMoney->setValue(yuan); }

double TAddMoneyForm::amount() const { return edtAddMoney->value(); }

QString TAddMoneyForm::note() const { return moBZ->toPlainText(); }

// The whole-yuan part must not be zero.
void TAddMoneyForm::BitBtn2Click() {
  if (static_cast<long long>(edtAddMoney->value()) == 0) {
    ui::InfoBox(QStringLiteral("请输入金额！"), QString(), this);
    edtAddMoney->setFocus();
    return;
  }
  accept();
}

void TAddMoneyForm::BitBtn1Click() { reject(); }

}  // namespace marlo
