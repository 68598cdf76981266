/*
 * The window of the marketplace worker. On its first show it reads the settings from CliSet.ini,
 * reveals the stored password with the installation key, and creates the TTaoBao worker with
 * handlers that write the log, reload the order list and pass notices on. Start and stop hand the
 * fields to the worker. Closing first lets an order under delivery finish, then saves the settings
 * with the password obscured. openList fills the grid with trade orders for a day range and
 * number, and the worker's refresh reruns it with the last filter.
 */
#include "client/market/tao_bao_form.h"

#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

#include "client/core/data/pub_data.h"
#include "client/core/settings/cliset.h"
#include "client/core/state/client_state.h"
#include "client/core/state/program_dir.h"
#include "client/market/market_password.h"
#include "client/market/tao_bao.h"
#include "client/market/watch_start.h"
#include "client/platform/busy_scope.h"
#include "client/platform/message_boxes.h"
#include "ui_TTaoBaoForm.h"

namespace marlo {
namespace {

constexpr int kLogLines = 10000;  // the oldest lines go once the log holds this many

// Null when the shared data module is absent; the worker then keeps no rows, and openList leaves
// the grid as it was.
LocalDatabase* Database() {
  TdmPubData* data = dmPubData();
  return data ? &data->adcCliData : nullptr;
}

SaleJournal* Journal() {
  TdmPubData* data = dmPubData();
  return data ? &data->journal : nullptr;
}

std::string Day(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

}  // namespace

TTaoBaoForm::TTaoBaoForm(TaoBaoFormOptions options, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TTaoBaoForm>()), options_(std::move(options)) {
  ui->setupUi(this);
  ui->Memo1->setMaximumBlockCount(kLogLines);
  ui->dbgJFRecord->setColumns(TradeOrderColumns());
  ui->dbgJFRecord->setRowColour(TradeOrderColour());
  ui->dbgJFRecord->setDataSet(&adsJFRecord);
  connect(ui->btnStart, &QPushButton::clicked, this, &TTaoBaoForm::btnStartClick);
  connect(ui->btnStop, &QPushButton::clicked, this, &TTaoBaoForm::btnStopClick);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &TTaoBaoForm::BitBtn2Click);
  State().windows.TTaoBaoForm = this;
}

TTaoBaoForm::~TTaoBaoForm() {
  if (tb_) tb_->terminateWorker();
  // The grid is detached so it no longer refers to adsJFRecord once the form's members are
  // destroyed.
  ui->dbgJFRecord->setDataSet(nullptr);
}

TDataGrid& TTaoBaoForm::grid() const { return *ui->dbgJFRecord; }

void TTaoBaoForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // FormShow runs on the first show only; later shows keep the log, the fields and the worker.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TTaoBaoForm::closeEvent(QCloseEvent* event) {
  // Waiting for the current order comes before the settings are saved.
  FinishOrder();
  FormClose();
  QWidget::closeEvent(event);
}

void TTaoBaoForm::FinishOrder() {
  if (!tb_) return;
  tb_->terminateWorker();
  // When no order is being delivered, or the thread has already finished, the window closes
  // without waiting.
  if (!tb_->delivering() || tb_->isFinished()) return;
  BusyScope busy(this, {ui->btnStart, ui->btnStop, ui->BitBtn2});
  AddLog(QStringLiteral("正在完成当前订单……"));
  QEventLoop loop;
  connect(tb_.data(), &QThread::finished, &loop, &QEventLoop::quit);
  // The wait ends when the thread finishes or after httpTimeoutSeconds, e.g. 60 s; BusyScope keeps
  // the three buttons disabled meanwhile.
  QTimer::singleShot(options_.httpTimeoutSeconds * 1000, &loop, &QEventLoop::quit);
  // isFinished is checked again after connecting, so a thread that finished in between does not
  // leave the loop waiting for the timer.
  if (!tb_->isFinished()) loop.exec();
}

void TTaoBaoForm::FormShow() {
  ui->Memo1->clear();
  ui->dtpBeginDate->setDate(QDate::currentDate());
  ui->dtpEndDate->setDate(QDate::currentDate());
  // An empty programDir falls back to the program's own directory; FormClose uses the same rule,
  // so both read and write one CliSet.ini.
  const std::string dir = options_.programDir.empty() ? ProgramDirectory() : options_.programDir;
  const IniFile ini(CliSetPath(dir));
  const MarketSettings settings = ReadMarketSettings(ini);
  ui->edtTBJGTime->setText(QString::fromStdString(settings.TBJGTime));
  ui->edtTBKeyWord->setText(QString::fromStdString(settings.TBKeyWord));
  ui->edtTBUserNo->setText(QString::fromStdString(settings.TBUserNo));
  // The key is kept for FormClose, which obscures the password with it; with an empty key the
  // password is not saved.
  key_ = MarketKey(dir);
  ui->edtTBPW->setText(QString::fromStdString(RevealPassword(settings.TBPW, key_)));
  if (key_.empty()) AddLog(QStringLiteral("无法读写密钥文件CliSet.key，淘宝密码不会保存"));
  // The list opens on today's rows, with no end day and no number.
  openList({Day(QDate::currentDate()), {}, {}});

  TaoBaoOptions worker;
  worker.hosts = ReadMarketHosts(ini);
  worker.database = Database();
  worker.journal = Journal();
  worker.accountId = State().AccountID;
  worker.httpTimeoutSeconds = options_.httpTimeoutSeconds;
  worker.tickMs = options_.tickMs;
  // The refresh reopens the list with the last filter, so a date range the operator chose stays in
  // view after each top-up.
  tb_ = new TTaoBao(worker, {this, [this](QString line) { AddLog(line); }},
                    {this, [this] { openList(listed_); }}, {this, [this](QString text) {
                      if (options_.notice) options_.notice(windowTitle(), text);
                    }});
}

void TTaoBaoForm::FormClose() {
  if (tb_) tb_->terminateWorker();
  const std::string dir = options_.programDir.empty() ? ProgramDirectory() : options_.programDir;
  IniFile ini(CliSetPath(dir));
  WriteMarketSettings(ini, {ui->edtTBJGTime->text().toStdString(), ui->edtTBKeyWord->text().toStdString(),
                            ui->edtTBUserNo->text().toStdString(),
                            ObscurePassword(ui->edtTBPW->text().toStdString(), key_)});
}

void TTaoBaoForm::btnStartClick() {
  // Start does nothing for an account the server does not let deliver by itself, or before the
  // worker exists.
  if (!State().CanAutoDeliver || !tb_) return;
  const auto checked = CheckWatchStart(ui->edtTBJGTime->text(), ui->edtTBKeyWord->text());
  // A refusal shows its message and moves focus to the field it names; otherwise the check holds
  // the interval passed on in milliseconds.
  if (const auto* refusal = std::get_if<WatchRefusal>(&checked)) {
    ui::InfoBox(refusal->message, QString(), this);
    if (auto* box = findChild<QWidget*>(refusal->box)) box->setFocus();
    return;
  }
  // Only the keywords are trimmed; the user and password go as typed.
  tb_->StartWatch(ui->edtTBKeyWord->text().trimmed().toStdString(), ui->edtTBUserNo->text().toStdString(),
                  std::get<int>(checked), ui->edtTBPW->text().toStdString());
  ui->btnStart->setEnabled(false);
  ui->btnStop->setEnabled(true);
}

void TTaoBaoForm::btnStopClick() {
  ui->btnStart->setEnabled(true);
  ui->btnStop->setEnabled(false);
  if (tb_) tb_->StopWatch();
}

void TTaoBaoForm::BitBtn2Click() {
  // The filter is the begin day, the end day and the trimmed number.
  openList({Day(ui->dtpBeginDate->date()), Day(ui->dtpEndDate->date()), ui->edtTel->text().trimmed().toStdString()});
}

void TTaoBaoForm::AddLog(const QString& text) {
  ui->Memo1->appendPlainText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + text);
}

// A list that cannot be read (no local database) keeps what it showed.
void TTaoBaoForm::openList(const TradeOrderFilter& filter) {
  // The filter is kept even when the list cannot be read, so later refreshes use it.
  listed_ = filter;
  LocalDatabase* db = Database();
  if (!db) return;
  // The grid is detached while the data set is reloaded, and attached again afterwards.
  ui->dbgJFRecord->setDataSet(nullptr);
  db->loadTradeOrders(adsJFRecord, filter);
  ui->dbgJFRecord->setDataSet(&adsJFRecord);
}

}  // namespace marlo
