/*
 * Builds the payment window and the state its pages share. The constructor creates the eight pages
 * and attaches them as tabs, then wires the refresh buttons and the card sales, and listens for
 * the catalogs. The first show restores the number grid's layout and fills the lists if the
 * catalogs are already loaded. Closing saves that layout and minimises the window instead of
 * closing it. Pages report through the SaleHost methods: the busy panel, the balance pane, and the
 * handler of each finished sale.
 */
#include "client/payment/add_pay_form.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "client/core/state/client_state.h"
#include "client/core/state/program_dir.h"
#include "client/core/workers/check_net_state.h"
#include "client/core/workers/play_sound.h"
#include "client/payment/batch/batch_page.h"
#include "client/payment/pages/bill_page.h"
#include "client/payment/pages/business_page.h"
#include "client/payment/pages/card_sale.h"
#include "client/payment/numbers/number_page.h"
#include "client/payment/pages/payment_pages.h"
#include "client/payment/pages/qq_page.h"
#include "client/payment/pages/top_up_page.h"
#include "client/payment/sale/item_sales.h"
#include "client/platform/busy_panel.h"
#include "client/platform/grid/data_grid.h"
#include "client/shell/main/main_form.h"
#include "ui_TAddPayForm.h"
#include "ui_TCardPage.h"
#include "ui_TGameCardPage.h"
#include "ui_TQQPage.h"
#include "ui_TTopUpPage.h"

namespace marlo {
namespace {

const QString kNumberGridSection = QStringLiteral("GETJFRECORD");

// Speaks the keys of one box while the voice setting is on.
class SpokenKeys final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning the base result means the event is not consumed, so the key still reaches the box.
    if (event->type() == QEvent::KeyPress) SayPaymentKey(static_cast<QKeyEvent*>(event)->text());
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void SayPaymentKey(const QString& text) {
  // Only the first character of the key's text is spoken, as a Latin-1 byte. Keys without text are
  // skipped, and nothing is said when there is no sound worker.
  if (!State().IsNeedVoice || text.isEmpty()) return;
  if (TPlaySaound* player = State().workers.playSound) player->SayKey(text.at(0).toLatin1());
}

QString NumberGridLayoutFile(const std::string& programDir) {
  return QString::fromStdString(JoinPath(programDir, "CLI_PHONENUM.ini"));
}

TAddPayForm::TAddPayForm(TMainForm& main, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TAddPayForm>()), main_(main) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("TAddPayForm"));
  // UserType 1 alone decides whether the top-up page is offered, and it also gives the window its
  // other title.
  topUpOffered_ = State().UserType == 1;
  if (topUpOffered_) setWindowTitle(QStringLiteral("综合缴费"));
  State().windows.TAddPayForm = this;

  TabSheet1 = new TTopUpPage(*this);
  TabSheet8 = new TDataServicePage(*this);
  TabSheet6 = new TQQPage(*this);
  TabSheet3 = new TNumberPage(*this);
  TabSheet5 = new TCardPage;
  TabSheet2 = new TGameCardPage;
  TabSheet4 = new TBillPage(*this);
  TabSheet7 = new TBatchPage(*this);
  // The order of this array is the tab order. The code below relies on the top-up page being index
  // 0 and on index 1 being the first page that is always shown.
  const std::pair<QWidget*, const char*> pages[] = {
      {TabSheet1, "话费代缴业务"}, {TabSheet8, "数据业务办理"}, {TabSheet6, "QQ专区"},       {TabSheet3, "选号入网"},
      {TabSheet5, "充值卡业务"},   {TabSheet2, "游戏点卡业务"}, {TabSheet4, "其他缴费业务"}, {TabSheet7, "批量缴费"},
  };
  for (const auto& [page, caption] : pages) ui->RzPageControl1->addTab(page, QString::fromUtf8(caption));
  ui->RzPageControl1->setTabVisible(0, topUpOffered_);
  // Without its tab the top-up page is not offered at all: the window opens
  // on the first page it offers, and nothing sells through the hidden one.
  TabSheet1->setEnabled(topUpOffered_);
  ui->RzPageControl1->setCurrentIndex(topUpOffered_ ? 0 : 1);

  // The filter's parent is the window, so it lives as long as the window. Only this amount box
  // speaks its keys.
  TabSheet4->findChild<QLineEdit*>(QStringLiteral("edtMQFJE"))->installEventFilter(new SpokenKeys(this));
  // Each refresh button reloads the catalog of its own page, passing that page's number to
  // refreshCatalog.
  connect(TabSheet4->findChild<QToolButton*>(QStringLiteral("SpeedButton2")), &QToolButton::clicked, this,
          [this] { refreshCatalog(2); });
  connect(TabSheet5->findChild<QToolButton*>(QStringLiteral("SpeedButton3")), &QToolButton::clicked, this,
          [this] { refreshCatalog(3); });
  connect(TabSheet2->findChild<QToolButton*>(QStringLiteral("SpeedButton4")), &QToolButton::clicked, this,
          [this] { refreshCatalog(4); });

  Ui::TCardPage& cards = TabSheet5->ui();
  // Both card sales are parented to their pages, which own them. They differ only in controls,
  // member and kind; the recharge-card page has no account box, hence the nullptr.
  new CardSale(*this,
               {cards.cmbCardType, cards.cmbCardMoney, cards.moBZ, nullptr, cards.edtCardPw, cards.RzBitBtn1,
                SaleMember::RechargeCard, kRechargeCardKind},
               TabSheet5);
  Ui::TGameCardPage& games = TabSheet2->ui();
  new CardSale(*this,
               {games.cmbDKType, games.cmbDKMoney, games.moDK, games.edtAccount, games.edtDKPW, games.RzBitBtn3,
                SaleMember::GameCard, kGameCardKind},
               TabSheet2);

  Panel1 = new TBusyPanel(this);

  // The network worker loads the catalogs once at its start; a window that
  // exists then fills its lists right after.
  if (TCheckNetState* worker = State().workers.checkNetState)
    connect(worker, &TCheckNetState::catalogsLoaded, this, &TAddPayForm::LoadCatalogs);
}

TAddPayForm::~TAddPayForm() = default;

// The target is held in a QPointer, so once the target is destroyed saleDone stops calling the
// handler even though the handler is still stored.
void TAddPayForm::SetOnSaleDone(QObject* target, SaleDoneHandler handler) {
  saleDoneTarget_ = target;
  onSaleDone_ = std::move(handler);
}

void TAddPayForm::showBusy(const QString& text) { Panel1->showText(text); }

void TAddPayForm::hideBusy() { Panel1->hide(); }

void TAddPayForm::showBalance(Money balance) {
  const BalancePane pane = BalancePaneText(balance);
  ui->stpRestmoney->setText(pane.text);
  // A style sheet set again restyles the label even when it is the same.
  const QString style = pane.low ? QStringLiteral("color: blue;") : QStringLiteral("color: black;");
  if (ui->stpRestmoney->styleSheet() != style) ui->stpRestmoney->setStyleSheet(style);
}

void TAddPayForm::saleDone(const SaleSummary& summary) {
  // Every finished sale is reported with add set to true.
  if (saleDoneTarget_ && onSaleDone_) onSaleDone_(summary, true);
}

void TAddPayForm::ShowQqNickname(const QString& name) {
  TabSheet6->ui().edtqq->setText(name);
  TabSheet6->ui().btnQQFind->setEnabled(true);
}

void TAddPayForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Restoring the minimised window shows it again: the steps of the first
  // show run once.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TAddPayForm::FormShow() {
  const ClientState& state = State();
  Ui::TTopUpPage& topUp = TabSheet1->form();
  topUp.btnFind->setEnabled(state.CanQueryCustomer);
  topUp.ckbAuto->setChecked(state.AutoFind);
  const QString layout = NumberGridLayoutFile(main_.programDir());
  if (QFile::exists(layout)) TabSheet3->dbgKZXH->restoreLayout(layout, kNumberGridSection, {});
  // If the network worker had already started, its catalogsLoaded signal may have arrived before
  // this window connected to it, so the lists are filled here.
  if (TCheckNetState* worker = state.workers.checkNetState; worker != nullptr && worker->started()) LoadCatalogs();
}

void TAddPayForm::closeEvent(QCloseEvent* event) {
  const QString layout = NumberGridLayoutFile(main_.programDir());
  // The layout is saved only into a file that already exists; this code never creates the file.
  if (QFile::exists(layout)) TabSheet3->dbgKZXH->saveLayout(layout, kNumberGridSection);
  // The window stays, minimised, until the main window closes.
  event->ignore();
  // Inside an MDI frame the frame itself is minimised; a window outside one minimises itself.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->showMinimized();
  else showMinimized();
}

}  // namespace marlo
