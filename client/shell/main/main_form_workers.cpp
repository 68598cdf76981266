// The main window's side of the background workers: it starts them and
// shows what they hand over. Every handler runs on the window thread.
#include <QLabel>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "client/core/workers/check_net_state.h"
#include "client/core/workers/get_card_info.h"
#include "client/core/workers/get_cus_info.h"
#include "client/platform/home_location.h"
#include "client/shell/main/bulletin_pages.h"
#include "client/shell/main/main_form.h"
#include "client/shell/main/sale_totals.h"
#include "client/shell/notices/mes_form.h"
#include "common/text.h"
#include "ui_TMainForm.h"

namespace marlo {
namespace {

// The wait before the first queued message is shown. It is also used after a message with empty
// text, since nothing was shown that needed reading.
constexpr int kFirstNoticeMs = 100;
// The gap between two messages that were shown.
constexpr int kNextNoticeMs = 3000;

}  // namespace

// Does nothing without the data module. The workers are stored in State().workers so other code
// reaches them there. The account figures and the messages both arrive through the network-check
// worker's handlers.
void TMainForm::startWorkers() {
  ClientState& state = State();
  TdmPubData* module = dmPubData();
  if (module == nullptr) return;
  const CheckNetTimings timings = WithLoginInterval(options_.timings, state.CheckIntervalMs);
  auto* check = new TCheckNetState(*module, state, timings, {this, [this](int r) { SetNetState(r); }});
  state.workers.checkNetState = check;
  state.workers.getCardInfo = new TGetCardInfo(&module->adcCliData);
  check->RequestAccountRefresh({this, [this](SaleSummary s, bool add) { ShowSaleTotals(s, add); }});
  check->SetMessageHandler(
      {this, [this](QString text, int kind, MessageRecord record) { OnWorkerNotify(text, kind, record); }});
  state.workers.getCusInfo = new TGetCusInfo(state);
}

// Only a result of 0 counts as up; any other result shows "断开" in red.
void TMainForm::SetNetState(int result) {
  const bool up = result == 0;
  stpNetState->setStyleSheet(up ? QStringLiteral("color: black;") : QStringLiteral("color: red;"));
  stpNetState->setText(up ? QStringLiteral("网络状态：正常") : QStringLiteral("网络状态：断开"));
}

// edtRestmoney is built from the text just set in edtZHYE, which gives the same text as t.rest.
void TMainForm::ShowSaleTotals(const SaleSummary& summary, bool add) {
  const SaleTotalsTexts t = ApplySaleSummary(State(), summary, add);
  ui->edtJFBS->setText(t.count);
  ui->edtJFJE->setText(t.amount);
  ui->edtZHYE->setText(t.balance);
  ui->edtRestmoney->setText(QStringLiteral("账户余额：") + ui->edtZHYE->text());
}

// For kind 0, a cleaned bulletin equal to the last one is ignored, so repeated polling does not
// show it again. A new bulletin is stored and shown by Timer1. For kind 1, the message is queued,
// and the timer starts only when idle so queued messages keep their pace. Any other kind is
// ignored.
void TMainForm::OnWorkerNotify(const QString& text, int kind, const MessageRecord& record) {
  if (kind == 0) {
    const QString bulletin = CleanBulletin(text);
    if (bulletin.toStdString() == State().LastBulletin) return;
    State().LastBulletin = bulletin.toStdString();
    Timer1.start();
  } else if (kind == 1) {
    mesQueue_.emplace_back(QString::fromStdString(Trim(GetText(record.title))),
                           QString::fromStdString(Trim(GetText(record.content))));
    if (!tiMes.isActive()) tiMes.start(kFirstNoticeMs);
  }
}

// Timer1 fires only once per bulletin: it shows the stored bulletin both on the wbGG page and in
// the notice window.
void TMainForm::Timer1Timer() {
  Timer1.stop();
  const QString bulletin = QString::fromStdString(State().LastBulletin);
  ui->wbGG->setPage(BulletinPage(bulletin));
  mesForm()->ShowNotice(QStringLiteral("公告"), bulletin);
}

// Shows one message per tick. A message with empty text is dropped without being shown.
void TMainForm::tiMesTimer() {
  tiMes.stop();
  if (mesQueue_.empty()) return;
  const auto [title, text] = mesQueue_.front();
  mesQueue_.pop_front();
  if (!text.isEmpty()) mesForm()->ShowNotice(title, text);
  // The next one waits until this one could be read.
  if (!mesQueue_.empty()) tiMes.start(text.isEmpty() ? kFirstNoticeMs : kNextNoticeMs);
}

void TMainForm::ShowHomeLocation(const HomeLocationRecord& record) {
  marlo::ShowHomeLocation(record, ui->stLocal, ui->stCardType);
}

}  // namespace marlo
