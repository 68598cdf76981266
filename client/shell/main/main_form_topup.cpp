// The quick top-up panel: the number and amount boxes, the three top-up
// buttons and the receipt of a sale.
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <functional>

#include "client/core/journal/journal_kinds.h"
#include "client/core/journal/journaled_send.h"
#include "client/core/state/client_state.h"
#include "client/core/state/login_expiry.h"
#include "client/core/workers/check_net_state.h"
#include "client/core/workers/play_sound.h"
#include "client/platform/home_location.h"
#include "client/platform/message_boxes.h"
#include "client/platform/receipt/receipt_offsets.h"
#include "client/platform/receipt/receipt_print.h"
#include "client/platform/receipt/receipt_values.h"
#include "client/shell/confirm/pay_config_form.h"
#include "client/shell/main/main_form.h"
#include "common/gbk.h"
#include "common/password_digest.h"
#include "tessin/tessin.h"
#include "ui_TMainForm.h"

namespace marlo {
namespace {

// After a sale the buttons rest a moment, so a second press meant for the
// sale just done does not start another.
constexpr int kRestAfterSaleMs = 300;

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// Sets the large fonts and routes key presses of both boxes through eventFilter. It wires the
// three buttons to their click slots, which all lead to quickTopUp. It also creates the hidden
// busy notice Panel1 inside pnlJF, which quickTopUp sizes to pnlJF and shows while the server is
// asked.
void TMainForm::buildTopUpPanel() {
  QFont big = ui->edtTel->font();
  big.setPointSize(16);
  big.setBold(true);
  ui->edtTel->setFont(big);
  ui->edtMoney->setFont(big);
  ui->btnOK->setIcon(QIcon::fromTheme(QStringLiteral("wallet-open")));
  ui->edtTel->installEventFilter(this);
  ui->edtMoney->installEventFilter(this);
  connect(ui->edtTel, &QLineEdit::textChanged, this, &TMainForm::edtTelChange);
  connect(ui->btnOK, &QPushButton::clicked, this, &TMainForm::btnOKClick);
  connect(ui->RzBitBtn2, &QPushButton::clicked, this, &TMainForm::RzBitBtn2Click);
  connect(ui->RzBitBtn1, &QPushButton::clicked, this, &TMainForm::RzBitBtn1Click);

  Panel1 = new QLabel(QStringLiteral("正在充值，请稍候......"), ui->pnlJF);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setAutoFillBackground(true);
  QFont notice = Panel1->font();
  notice.setPointSize(14);
  notice.setBold(true);
  Panel1->setFont(notice);
  Panel1->hide();
}

// Speaks only the first character, and only when voice is on and a sound worker exists. Text from
// keys such as Shift is empty, so they say nothing.
void TMainForm::sayKey(const QString& text) {
  if (!State().IsNeedVoice || text.isEmpty()) return;
  if (TPlaySaound* player = State().workers.playSound) player->SayKey(text.at(0).toLatin1());
}

// Returning true swallows the key. In the number box, Enter moves on to the amount box. Backspace,
// Control shortcuts and ASCII digits pass, and digits are spoken. Any other printable character,
// such as "a", "-" or a space, is swallowed, while keys that print nothing, such as the arrows,
// reach the box.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == ui->edtTel) {
    if (IsEnter(key->key())) {
      ui->edtMoney->setFocus();
      return true;
    }
    if (key->key() == Qt::Key_Backspace) return false;
    const QString text = key->text();
    if (text.isEmpty() || (key->modifiers() & Qt::ControlModifier)) return false;
    const QChar c = text.at(0);
    if (c.isDigit() && c.unicode() < 128) {
      sayKey(text);
      return false;
    }
    // Nothing but digits goes into the number box.
    return c.isPrint();
  }
  // Enter in the amount box always presses the main button, never a province one.
  if (watched == ui->edtMoney) {
    if (IsEnter(key->key())) {
      ui->btnOK->click();
      return true;
    }
    // Every other key in the amount box is spoken, not only digits, and the box then handles it as
    // usual.
    sayKey(key->text());
  }
  return QMainWindow::eventFilter(watched, event);
}

// Looks up the home location on every change. The focus jumps to the amount box for 11 characters
// starting with 1, or for any 12 characters. For example, "13800000000" jumps, but "23800000000"
// does not.
void TMainForm::edtTelChange() {
  const QString t = ui->edtTel->text().trimmed();
  LookUpHomeLocation(t, this, ui->stLocal, ui->stCardType);
  if ((t.size() == 11 && t.startsWith(QLatin1Char('1'))) || t.size() == 12) ui->edtMoney->setFocus();
}

void TMainForm::btnOKClick() { quickTopUp(TopUpButton::Main); }
void TMainForm::RzBitBtn2Click() { quickTopUp(TopUpButton::InProvince); }
void TMainForm::RzBitBtn1Click() { quickTopUp(TopUpButton::OutOfProvince); }

// The order is: the checks, the confirmation with the pay password, the GBK forms, building the
// request, and then the server call under the panel. topUpBusy_ is set only once the checks pass,
// so a refused input never locks the buttons.
void TMainForm::quickTopUp(TopUpButton button) {
  if (topUpBusy_) return;
  Money amount;
  if (const std::optional<TopUpRefusal> refusal = CheckQuickTopUp(ui->edtTel->text(), ui->edtMoney->text(), &amount)) {
    if (refusal->error) ui::ErrorBox(refusal->text, QString(), this);
    else ui::InfoBox(refusal->text, QStringLiteral("系统提示"), this);
    QLineEdit* field = refusal->focus == TopUpField::Number ? ui->edtTel : ui->edtMoney;
    if (refusal->clearField) field->clear();
    field->setFocus();
    return;
  }
  topUpBusy_ = true;
  // Every exit after topUpBusy_ is set must call rest exactly once. Otherwise the buttons stay
  // dead. rest frees them kRestAfterSaleMs later.
  auto rest = [this] { QTimer::singleShot(kRestAfterSaleMs, this, [this] { topUpBusy_ = false; }); };

  const PaymentConfirmation confirm =
      ConfirmPayment(QStringLiteral("缴费确认"), QStringLiteral("被充手机号码："), ui->edtTel->text(), amount,
                     QStringLiteral("充 值 金 额："), QStringLiteral("元"), QString(), this);
  if (!confirm.confirmed) {
    ui->edtTel->setFocus();
    rest();
    return;
  }
  ClientState& state = State();
  // Both the user number and the pay password need a GBK form, because the pay digest is taken
  // over those bytes.
  const std::optional<std::string> user = ToGbk(state.UserNo);
  const std::optional<std::string> password = ToGbk(confirm.payPassword.toStdString());
  if (!user || !password) {
    ui::InfoBox(QStringLiteral("支付密码含有无法识别的字符！"), QStringLiteral("系统提示"), this);
    ui->edtTel->setFocus();
    rest();
    return;
  }
  QuickTopUpFields fields;
  fields.number = ui->edtTel->text().trimmed();
  fields.amount = amount;
  fields.location = ui->stLocal->text();
  fields.cardType = ui->stCardType->text();
  fields.button = button;
  fields.payDigest = PasswordDigest(*user, *password, DigestKey::Pay);
  QString unreadable;
  const std::optional<AddMoneyRequest> built = BuildQuickTopUpRequest(state, fields, &unreadable);
  if (!built) {
    ui::InfoBox(unreadable, QStringLiteral("系统提示"), this);
    ui->edtTel->setFocus();
    rest();
    return;
  }
  const AddMoneyRequest& request = *built;

  // repaint() paints the notice at once, before the send below runs, instead of waiting for the
  // event loop.
  Panel1->setGeometry(ui->pnlJF->rect());
  Panel1->raise();
  Panel1->show();
  Panel1->repaint();
  // Whatever happens from here on, the panel goes and the number box gets the focus back.
  struct Finish {
    std::function<void()> done;
    ~Finish() { done(); }
  } finish{[this, rest] {
             inServerCall_ = false;
             Panel1->hide();
             ui->edtTel->setFocus();
             rest();
           }};
  AddMoneyReply reply{};
  // inServerCall_ is cleared right after the send and again by Finish.
  inServerCall_ = true;
  // Both province buttons share one journal kind; only the main button has its own.
  const SaleMember member =
      button == TopUpButton::Main ? SaleMember::QuickTopUpMain : SaleMember::QuickTopUpProvince;
  const int rc = SendJournaled(JournalKindOf(member), request, amount, &reply,
                               [&request](AddMoneyReply* r) { return AddMoney(request, r, 0, false); });
  inServerCall_ = false;
  // The answer is in: no question or message is asked under the panel.
  Panel1->hide();
  // A reply saying the login is gone goes to the login path instead of a message. The boxes keep
  // their text.
  if (rc == 0 && reply.status == kNotLoggedInStatus) {
    ReportLoginExpired(true);
  } else if (const std::optional<TopUpMessage> message = QuickTopUpMessage(rc, reply, button)) {
    ui::InfoBox(message->text, message->caption, this);
  } else {
    // The one sale is added (add = true) to the day's figures, using the value and balance the
    // server replied with.
    SaleSummary sale{};
    sale.count = 1;
    sale.amount = reply.value;
    sale.balance = reply.balance;
    ShowSaleTotals(sale, true);
    // The carrier's outcome is told when it comes, as for the payment window's top-ups.
    if (TCheckNetState* worker = state.workers.checkNetState)
      worker->AddPending(reply.recordId, amount, fields.number.toStdString());
    // The receipt is printed before the boxes are cleared, because frPrintGetValue reads the
    // amount and number from the boxes themselves.
    if (state.IsNeedPrint && ui::AskYesNo(QStringLiteral("充值完成,是否打印收据?"), false, QString(), this))
      printQuickTopUpReceipt();
    ui->edtTel->clear();
    ui->edtMoney->clear();
  }
}

QString TMainForm::receiptTemplatePath() const {
  return QString::fromStdString(programDir_) + QStringLiteral("/Report/PayMoney.rpt");
}

QString TMainForm::receiptPdfFolder() const { return QString::fromStdString(programDir_) + QStringLiteral("/Receipts"); }

// Reads the live text of the amount and number boxes, so it is only right before they are cleared.
QVariant TMainForm::frPrintGetValue(const QString& name) const {
  return receipt::QuickTopUpReceiptValue(name, ui->edtMoney->text(), ui->edtTel->text(), State());
}

// Shifts the page by the operator's receipt offsets moX and moY before printing.
void TMainForm::frPrintBeforePrint(receipt::ReceiptTemplate& page) const {
  receipt::ApplyReceiptOffsets(page, State().moX, State().moY);
}

// Prints the PayMoney template with the values of this sale. A copy goes to the Receipts folder
// under the program directory.
void TMainForm::printQuickTopUpReceipt() {
  receipt::PrintReceipt(
      receiptTemplatePath(), [this](const QString& name) { return frPrintGetValue(name); },
      [this](receipt::ReceiptTemplate& page) { frPrintBeforePrint(page); }, this, receiptPdfFolder());
}

}  // namespace marlo
