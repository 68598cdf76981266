/*
 * Builds the message dialog and the deposit-report dialog in code. Both share Build and Send.
 * BitBtn1Click first refuses empty input. Build then checks each typed text for characters GBK
 * lacks, asks BuildLeaveMessage for the request and maps any size or encoding error to a field
 * name and a focus. Send goes through SendLeaveMessage with both buttons, and the dialog closes
 * only when that call reports success. TYCKMesForm fills its bank list from the server on its
 * first show.
 */
#include "client/records/messages/leave_mes_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "client/core/text/wire_text.h"
#include "client/platform/busy_scope.h"
#include "client/platform/message_boxes.h"
#include "client/records/dialog_parts.h"
#include "client/records/messages/leave_message.h"
#include "tessin/tessin.h"

namespace marlo {

namespace {

// Both dialogs cap the memo at 200 QString units.
constexpr int kMemoChars = 200;

// BitBtn1 and BitBtn2 under the group, wired to the window's handlers.
template <class Form>
void AddButtons(Form* form, QVBoxLayout* layout, const QString& ok, const QString& cancel) {
  // Button() later finds the two buttons by these object names to disable them during calls, so
  // the names must stay as they are.
  const DialogButtons b = AddDialogButtons(form, layout, "BitBtn1", ok, "BitBtn2", cancel);
  QObject::connect(b.ok, &QPushButton::clicked, form, &Form::BitBtn1Click);
  QObject::connect(b.cancel, &QPushButton::clicked, form, &Form::BitBtn2Click);
}

// Returns std::nullopt_t so that Build can return the call directly as an empty optional.
std::nullopt_t Refuse(const QString& message, QWidget* focus, QWidget* parent) {
  ui::InfoBox(message, QString(), parent);
  focus->setFocus();
  return std::nullopt;
}

// The request, built before any question: a text the clerk typed that GBK
// cannot hold, or that does not fit its field, is refused naming the field.
// amount is the deposit report's amount box, whose text ends the title (a
// message's title is fixed); contentField names the memo.
std::optional<AddLeaveMesRequest> Build(LeaveMessageType type, const QString& title, QPlainTextEdit* content,
                                        const QString& contentField, QLineEdit* amount, QWidget* parent) {
  const QString amountField = QStringLiteral("预存金额");
  if (amount) {
    // The amount is checked before the memo, so its problem is reported first.
    if (const auto why = UnreadableText({{amount->text(), amountField}})) return Refuse(*why, amount, parent);
  }
  // The memo is checked trimmed, matching the trimmed content that BuildLeaveMessage encodes.
  if (const auto why = UnreadableText({{content->toPlainText().trimmed(), contentField}}))
    return Refuse(*why, content, parent);
  LeaveMessageError error = LeaveMessageError::None;
  auto request = BuildLeaveMessage(State().AccountID, type, title, content->toPlainText(), &error);
  if (request) return request;
  // A title error is reported against the amount field, because a plain message's title is fixed
  // and a deposit title ends with the typed amount. For a plain message, amount is null and the
  // focus goes to the memo. A ContentTooLong error gives "留言内容过长，请缩短！" with the focus on the memo.
  const bool inTitle = error == LeaveMessageError::TitleUnreadable || error == LeaveMessageError::TitleTooLong;
  const bool unreadable =
      error == LeaveMessageError::TitleUnreadable || error == LeaveMessageError::ContentUnreadable;
  const QString field = inTitle ? amountField : contentField;
  return Refuse(field + (unreadable ? QStringLiteral("含有无法识别的字符！") : QStringLiteral("过长，请缩短！")),
                inTitle && amount ? static_cast<QWidget*>(amount) : content, parent);
}

QPushButton* Button(QDialog* dialog, const char* name) { return dialog->findChild<QPushButton*>(QLatin1String(name)); }

// BitBtn1 and BitBtn2: off while the message is on its way.
bool Send(const AddLeaveMesRequest& request, QDialog* dialog) {
  return SendLeaveMessage(request, dialog, {Button(dialog, "BitBtn1"), Button(dialog, "BitBtn2")});
}

}  // namespace

TLeaveMesForm::TLeaveMesForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TLeaveMesForm"));
  setWindowTitle(QStringLiteral("留言"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("留言内容"), this);
  auto* inner = new QVBoxLayout(group);
  moLeave = LimitedMemo("moLeave", kMemoChars, group);
  inner->addWidget(moLeave);
  layout->addWidget(group);
  AddButtons(this, layout, QStringLiteral("发送"), QStringLiteral("取消"));
}

void TLeaveMesForm::BitBtn1Click() {
  // A click that comes while BusyScope reports this window running is dropped, so the message is
  // not sent twice.
  if (BusyScope::Running(this)) return;
  // A memo holding only whitespace is refused before anything is built.
  if (moLeave->toPlainText().trimmed().isEmpty()) {
    ui::InfoBox(QStringLiteral("请输入留言内容"), QString(), this);
    moLeave->setFocus();
    return;
  }
  const auto request =
      Build(LeaveMessageType::Message, MessageTitle(), moLeave, QStringLiteral("留言内容"), nullptr, this);
  if (request && Send(*request, this)) accept();
}

void TLeaveMesForm::BitBtn2Click() { reject(); }

TYCKMesForm::TYCKMesForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TYCKMesForm"));
  setWindowTitle(QStringLiteral("预存款登记"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("预存信息"), this);
  auto* form = new QFormLayout(group);
  cmbBank = new QComboBox(group);
  cmbBank->setObjectName(QStringLiteral("cmbBank"));
  form->addRow(QStringLiteral("转入帐户："), cmbBank);
  auto* amountRow = new QHBoxLayout;
  edtMQFJE = new QLineEdit(group);
  edtMQFJE->setObjectName(QStringLiteral("edtMQFJE"));
  edtMQFJE->setMaxLength(20);
  amountRow->addWidget(edtMQFJE);
  amountRow->addWidget(new QLabel(QStringLiteral("元"), group));
  form->addRow(QStringLiteral("预存金额："), amountRow);
  moLeave = LimitedMemo("moLeave", kMemoChars, group);
  form->addRow(QStringLiteral("备    注："), moLeave);
  layout->addWidget(group);
  AddButtons(this, layout, QStringLiteral("确  定"), QStringLiteral("取  消"));
}

void TYCKMesForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow runs only on the first show. Each dialog is made for one use, so the list is fresh
  // for each dialog opened.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// The network's bank accounts, fresh every time the window opens.
void TYCKMesForm::FormShow() {
  cmbBank->clear();
  // Uses the shared adqPub query. It is closed first so that rows from an earlier query are not
  // read as banks.
  DataSet& query = dmPubData()->adqPub;
  query.close();
  int32_t rc = 0;
  {
    // The buttons are off only while the query runs.
    const BusyScope call(this, {Button(this, "BitBtn1"), Button(this, "BitBtn2")});
    rc = OpenAndExec(&query, 177, "select * from tBank");
  }
  // If the call fails or returns no rows, the combo stays empty. The bank check then refuses every
  // submit.
  if (rc == 0 && query.active() && !query.isEmpty()) {
    for (query.first(); !query.eof(); query.next())
      cmbBank->addItem(QString::fromStdString(query.asString("BankName")));
  }
  // No bank is preselected, so the operator has to choose one. The index stays -1 until they do.
  cmbBank->setCurrentIndex(-1);
}

void TYCKMesForm::BitBtn1Click() {
  if (BusyScope::Running(this)) return;
  if (cmbBank->currentIndex() < 0) {
    ui::InfoBox(QStringLiteral("请选择存入银行！"), QString(), this);
    cmbBank->setFocus();
    return;
  }
  if (edtMQFJE->text().trimmed().isEmpty()) {
    ui::InfoBox(QStringLiteral("请输入预存金额！"), QString(), this);
    edtMQFJE->setFocus();
    return;
  }
  // The title is built from the bank and the amount as typed. Bank "A" with amount "100" gives "A
  // 预存：100".
  const auto request = Build(LeaveMessageType::DepositReport, DepositTitle(cmbBank->currentText(), edtMQFJE->text()),
                             moLeave, QStringLiteral("备注"), edtMQFJE, this);
  if (!request) return;
  // The question comes after Build, so texts that Build refuses never reach it. The default answer
  // is No.
  if (!ui::AskYesNo(QStringLiteral("是否提交此预存信息？"), false, QString(), this)) return;
  // When the send fails, the dialog stays open with its entries intact.
  if (Send(*request, this)) accept();
}

void TYCKMesForm::BitBtn2Click() { reject(); }

}  // namespace marlo
