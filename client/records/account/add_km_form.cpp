/*
 * A dialog that takes a deposit card's number and PIN. BitBtn1Click refuses blank fields, then
 * deposit builds the request, asks for confirmation and sends it with the card deposit command. It
 * then refreshes the account figures, shows one outcome and accepts. BitBtn2Click rejects. Panel1
 * is a label created in code that covers the card group while AddMoney runs and is hidden again
 * afterwards.
 */
#include "client/records/account/add_km_form.h"

#include <QLabel>

#include "client/core/state/client_state.h"
#include "client/core/state/login_expiry.h"
#include "client/core/workers/check_net_state.h"
#include "client/platform/message_boxes.h"
#include "client/records/account/account_messages.h"
#include "client/platform/busy_scope.h"
#include "common/text.h"
#include "tessin/tessin.h"
#include "ui_TAddKMFom.h"

namespace marlo {

namespace {

// Whitespace-only input counts as blank.
bool Blank(const QString& text) { return Trim(text.toStdString()).empty(); }

}  // namespace

TAddKMFom::TAddKMFom(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAddKMFom>()) {
  ui->setupUi(this);
  // Parented to the dialog, so Qt deletes it along with the dialog. It starts hidden.
  Panel1 = new QLabel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setAutoFillBackground(true);
  Panel1->hide();
  connect(ui->BitBtn1, &QPushButton::clicked, this, &TAddKMFom::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &TAddKMFom::BitBtn2Click);
}

TAddKMFom::~TAddKMFom() = default;

void TAddKMFom::BitBtn1Click() {
  if (BusyScope::Running(this)) return;
  // The card number is checked before the PIN, and focus goes to the first blank field.
  if (Blank(ui->edtKNO->text())) {
    ui::InfoBox(QStringLiteral("请输入卡号！"), QString(), this);
    ui->edtKNO->setFocus();
    return;
  }
  if (Blank(ui->edtPW->text())) {
    ui::InfoBox(QStringLiteral("请输入卡密！"), QString(), this);
    ui->edtPW->setFocus();
    return;
  }
  deposit();
}

// Sent at most once: whatever the answer, and also when the operator
// declines, the window closes.
void TAddKMFom::deposit() {
  QString error;
  const std::optional<AddMoneyRequest> request =
      BuildCardDepositRequest(State().AccountID, ui->edtKNO->text(), ui->edtPW->text(), &error);
  // A refused request returns before accept(), so the dialog stays open with the card number
  // focused.
  if (!request) {
    ui::InfoBox(error, QString(), this);
    ui->edtKNO->setFocus();
    return;
  }
  if (ui::AskYesNo(QStringLiteral("是否充此张卡？"), true, QString(), this)) {
    AddMoneyReply reply{};
    uint8_t rc = 0;
    {
      // Neither closed nor sent twice while the server has the card.
      const BusyScope call(this, {ui->BitBtn1, ui->BitBtn2});
      Panel1->setText(QStringLiteral("正在充值，请稍候......"));
      // Placed over GroupBox1 and raised above it, so it covers the card fields.
      Panel1->setGeometry(ui->GroupBox1->geometry());
      Panel1->raise();
      Panel1->show();
      // repaint() paints the label at once instead of waiting for the event loop, so the text
      // shows before AddMoney is called.
      Panel1->repaint();
      rc = AddMoney(*request, &reply, kCardDepositCommand, false);
      // Hidden again whatever the return code.
      Panel1->hide();
    }
    RefreshAccountFigures(State());
    // An expired login goes to ReportLoginExpired; every other result is shown through
    // CardDepositOutcome.
    if (rc == 0 && reply.status == kNotLoggedInStatus) ReportLoginExpired(true);
    else ShowAccountMessage(CardDepositOutcome(rc, reply), this);
  }
  accept();
}

void TAddKMFom::BitBtn2Click() { reject(); }

}  // namespace marlo
