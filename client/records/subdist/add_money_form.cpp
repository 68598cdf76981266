/*
 * Asks for a signed amount and a note beside a read-only balance. The caller sets the texts and
 * the balance, runs exec, and after acceptance reads amount() and note(). OK keeps the dialog open
 * with a message until both the amount and the note pass.
 */
#include "client/records/subdist/add_money_form.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/core/text/wire_text.h"
#include "client/platform/message_boxes.h"
#include "client/records/dialog_parts.h"
#include "client/records/money_box.h"
#include "common/gbk.h"
#include "common/records.h"

namespace marlo {

namespace {

// This is the note box's limit in characters; its GBK byte size is checked again on OK.
constexpr int kNoteChars = 90;
constexpr double kLargestYuan = 99999999;

QDoubleSpinBox* MoneyBox(const char* name, QWidget* parent) {
  // Both boxes accept -99999999 to 99999999, so a negative amount can be typed.
  return NewMoneyBox(name, -kLargestYuan, kLargestYuan, false, parent);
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
  // The balance is only shown, never typed.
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

void TAddMoneyForm::setBalance(Money balance) { ShowYuan(*edtRestMoney, balance); }

std::optional<Money> TAddMoneyForm::amount() const { return BoxYuan(*edtAddMoney); }

QString TAddMoneyForm::note() const { return moBZ->toPlainText(); }

// The whole-yuan part must not be zero, the amount must fit the request's
// fen field (the box holds more than that field can), and the note its text
// field: the dialog stays open for a correction.
void TAddMoneyForm::BitBtn2Click() {
  const std::optional<Money> typed = amount();
  QString refusal;
  // Focus goes to the amount box unless it is the note that failed.
  QWidget* focus = edtAddMoney;
  const Money yuan = Money::FromYuan(1);
  // Refuses an empty box and any amount strictly between -1 and 1 yuan. For example, 0.50 and
  // -0.99 are refused, while 1.00 and -1.00 pass.
  if (!typed || (-yuan < *typed && *typed < yuan)) {
    refusal = QStringLiteral("请输入金额！");
  } else if (!WireFen(*typed)) {
    refusal = QStringLiteral("充值金额超出范围！");
  } else if (const auto unreadable = UnreadableText({{note(), QStringLiteral("备注")}})) {
    refusal = *unreadable;
    focus = moBZ;
  } else if (ToGbk(note().toStdString()).value_or(std::string()).size() >= sizeof(FXSAddMoneyRequest::note)) {
    refusal = QStringLiteral("备注过长，请缩短！");
    focus = moBZ;
  }
  if (!refusal.isEmpty()) {
    ui::InfoBox(refusal, QString(), this);
    focus->setFocus();
    return;
  }
  accept();
}

void TAddMoneyForm::BitBtn1Click() { reject(); }

}  // namespace marlo
