/*
 * Builds a modal entry dialog for a side service from its member: one form row per control,
 * grouped into boxes, with today's date and time and the carrier list filled in on first show. On
 * submit it reads every control into EntryValues and runs the member's checks in order. It then
 * builds the INSERT statement, asks for confirmation and executes it through the shared query data
 * set. Only success closes the dialog.
 */
#include "client/records/side/side_entry_form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "client/platform/message_boxes.h"
#include "client/platform/busy_scope.h"
#include "client/records/dialog_parts.h"
#include "client/records/money_box.h"
#include "tessin/tessin.h"

namespace marlo {

namespace {

constexpr int kExecCommand = 178;
constexpr double kLargestFee = 99999999;

// Creates the bare control for one kind; build names it, except the date-time row, whose two
// pickers carry the names themselves.
QWidget* MakeControl(const EntryControl& c, QWidget* parent) {
  switch (c.kind) {
    case EntryControlKind::Text: {
      auto* edit = new QLineEdit(parent);
      edit->setMaxLength(c.maxChars);
      return edit;
    }
    case EntryControlKind::Memo:
      return LimitedMemo("", c.maxChars, parent);
    // Ranges from 0 to 99999999 with the member's decimals; a ',' anywhere in numberFormat turns
    // on thousands grouping.
    case EntryControlKind::Number: {
      auto* box = new QDoubleSpinBox(parent);
      box->setDecimals(c.decimals);
      box->setRange(0, 99999999);
      box->setGroupSeparatorShown(c.numberFormat.contains(QLatin1Char(',')));
      box->setButtonSymbols(QAbstractSpinBox::NoButtons);
      return box;
    }
    case EntryControlKind::Amount:
      return NewMoneyBox("", 0, kLargestFee, c.numberFormat.contains(QLatin1Char(',')), parent);
    // Index -1 leaves nothing chosen, so a Chosen check fails until the operator picks an item.
    case EntryControlKind::Combo: {
      auto* combo = new QComboBox(parent);
      combo->addItems(c.items);
      combo->setCurrentIndex(-1);
      return combo;
    }
    // values() and FormShow find the pickers by c.name and c.timeName, so both names must be
    // unique in the dialog.
    case EntryControlKind::DateTime: {
      auto* row = new QWidget(parent);
      auto* layout = new QHBoxLayout(row);
      layout->setContentsMargins(0, 0, 0, 0);
      auto* date = new QDateEdit(row);
      date->setObjectName(c.name);
      date->setCalendarPopup(true);
      date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
      auto* time = new QTimeEdit(row);
      time->setObjectName(c.timeName);
      time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
      layout->addWidget(date);
      layout->addWidget(time);
      return row;
    }
  }
  // Every kind of the enum has a case above.
  return nullptr;
}

}  // namespace

TSideEntryForm::TSideEntryForm(SideEntryMember member, QWidget* parent)
    : QDialog(parent), member_(std::move(member)) {
  setObjectName(member_.className);
  setWindowTitle(member_.caption);
  build();
  connect(BitBtn1, &QPushButton::clicked, this, &TSideEntryForm::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TSideEntryForm::BitBtn2Click);
}

// The controls in the member's order; those of one group share a group box.
void TSideEntryForm::build() {
  auto* layout = new QVBoxLayout(this);
  QFormLayout* form = nullptr;
  // The newline sentinel and the null form make the first control open a holder, and only
  // consecutive controls with the same group share one. The parcel member gives four holders: the
  // ungrouped number row, four sender rows, four receiver rows, and the remaining ungrouped rows.
  QString group = QStringLiteral("\n");  // no group has this name
  for (const EntryControl& c : member_.controls) {
    if (form == nullptr || c.group != group) {
      group = c.group;
      auto* holder = group.isEmpty() ? static_cast<QWidget*>(new QWidget(this)) : new QGroupBox(group, this);
      form = new QFormLayout(holder);
      if (group.isEmpty()) form->setContentsMargins(0, 0, 0, 0);
      layout->addWidget(holder);
    }
    QWidget* control = MakeControl(c, this);
    if (c.kind != EntryControlKind::DateTime) control->setObjectName(c.name);
    form->addRow(c.label, control);
  }
  const DialogButtons buttons =
      AddDialogButtons(this, layout, "BitBtn1", QStringLiteral("提交"), "BitBtn2", QStringLiteral("取消"));
  BitBtn1 = buttons.ok;
  BitBtn2 = buttons.cancel;
}

void TSideEntryForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The date, time and carrier list are filled on the first show only; later shows keep what the
  // operator typed.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TSideEntryForm::FormShow() {
  const QDateTime now = QDateTime::currentDateTime();
  for (const EntryControl& c : member_.controls) {
    if (c.kind == EntryControlKind::DateTime) {
      if (auto* date = findChild<QDateEdit*>(c.name)) date->setDate(now.date());
      if (auto* time = findChild<QTimeEdit*>(c.timeName)) time->setTime(now.time());
    }
    if (c.carrierItems) {
      auto* combo = findChild<QComboBox*>(c.name);
      if (combo == nullptr) continue;
      combo->clear();
      DataSet& carriers = dmPubData()->adqYYS;
      if (carriers.active()) {
        // The shared carrier data set is walked from its first record and then returned to the
        // record it was on, so its other users keep their position.
        const int keep = carriers.recNo();
        for (carriers.first(); !carriers.eof(); carriers.next())
          combo->addItem(QString::fromStdString(carriers.asString("YYSName")));
        carriers.moveTo(keep);
      }
      // No carrier is preselected, and when the data set is inactive the list stays empty.
      combo->setCurrentIndex(-1);
    }
  }
  if (!member_.focusOnShow.isEmpty()) focusControl(member_.focusOnShow);
}

EntryValues TSideEntryForm::values() const {
  EntryValues v;
  for (const EntryControl& c : member_.controls) {
    switch (c.kind) {
      case EntryControlKind::Text:
        v.texts[c.name] = findChild<QLineEdit*>(c.name)->text();
        break;
      case EntryControlKind::Memo:
        v.texts[c.name] = findChild<QPlainTextEdit*>(c.name)->toPlainText();
        break;
      case EntryControlKind::Number:
        v.numbers[c.name] = findChild<QDoubleSpinBox*>(c.name)->value();
        break;
      case EntryControlKind::Amount:
        // An amount enters the map only when BoxYuan yields one; texts, numbers, indexes and times
        // are always stored, keyed by the control's name (the date picker's name for a date-time).
        if (const auto amount = BoxYuan(*findChild<QDoubleSpinBox*>(c.name))) v.amounts[c.name] = *amount;
        break;
      case EntryControlKind::Combo:
        v.indexes[c.name] = findChild<QComboBox*>(c.name)->currentIndex();
        break;
      case EntryControlKind::DateTime:
        v.times[c.name] =
            QDateTime(findChild<QDateEdit*>(c.name)->date(), findChild<QTimeEdit*>(c.timeName)->time());
        break;
    }
  }
  return v;
}

void TSideEntryForm::focusControl(const QString& name) {
  if (auto* w = findChild<QWidget*>(name)) w->setFocus();
}

void TSideEntryForm::BitBtn1Click() {
  // A click while the insert is running is ignored.
  if (BusyScope::Running(this)) return;
  const EntryValues typed = values();
  if (const EntryCheck* failed = FailedCheck(member_, typed)) {
    ui::InfoBox(failed->message, QString(), this);
    focusControl(failed->control);
    return;
  }
  // Built before the question so that text the statement cannot carry is
  // refused without asking first.
  const SideStatement statement =
      BuildSideStatement(member_, typed, State().AccountID, QString::fromStdString(State().Dialect.dateQuote));
  if (statement.gbk.empty()) {
    ui::InfoBox(statement.error, QString(), this);
    focusControl(statement.control);
    return;
  }
  // The default answer is no, so confirming needs an explicit yes.
  if (!ui::AskYesNo(QStringLiteral("是否提交此单？"), false, QString(), this)) return;
  int32_t rc = 0;
  {
    // Both buttons stay off only while the call runs; the scope ends before any message box, so a
    // retry is possible after a failure.
    const BusyScope call(this, {BitBtn1, BitBtn2});
    rc = OpenAndExec(&dmPubData()->adqPub, kExecCommand, statement.gbk.c_str());
  }
  // Code 0 reports success and accepts; 7 gets the network message; any other code is shown as a
  // number, and every field keeps its value.
  if (rc == 0) {
    ui::InfoBox(QStringLiteral("提交完成！"), QString(), this);
    accept();
  } else if (rc == 7) {
    ui::InfoBox(QStringLiteral("网络连接错误，请重试！"), QString(), this);
  } else {
    ui::InfoBox(QStringLiteral("提交失败：") + QString::number(rc), QString(), this);
  }
}

void TSideEntryForm::BitBtn2Click() { reject(); }

void OpenSideEntry(const SideEntryMember& member, QWidget* parent) {
  // The dialog lives on the stack under parent's top-level window and is destroyed when exec
  // returns.
  TSideEntryForm form(member, parent ? parent->window() : nullptr);
  form.exec();
}

}  // namespace marlo
