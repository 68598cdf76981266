/*
 * A window that shows the account rows in a TDataGrid bound to adsJFRecord. The rows load on the
 * first show and on each press of "刷新". The window withdraws commission through AddMoney, exports
 * the grid through the chooser it holds, and sorts when a title is clicked. Loading unbinds the
 * grid, closes and refills the data set, then binds it again. The commission path refreshes the
 * account figures and then shows one message.
 */
#include "client/records/account/account_form.h"

#include <QIcon>

#include "client/core/state/client_state.h"
#include "client/core/state/login_expiry.h"
#include "client/core/workers/check_net_state.h"
#include "client/records/account/account_messages.h"
#include "client/platform/busy_scope.h"
#include "tessin/tessin.h"
#include "ui_TAccountForm.h"

namespace marlo {

namespace {

// Columns are sortable unless stated otherwise. The query count and query deadline columns pass
// false.
GridColumn Column(const char* field, const char* title, bool sortable = true) {
  GridColumn column;
  column.field = QString::fromUtf8(field);
  column.title = QString::fromUtf8(title);
  column.sortable = sortable;
  return column;
}

std::vector<GridColumn> AccountColumns() {
  GridColumn name = Column("XM", "分销商姓名");
  name.alignment = Qt::AlignCenter;
  GridColumn balance = Column("ZHJE", "账户余额");
  // The balance shows two decimals, and its footer sums the column with the same format.
  balance.displayFormat = QStringLiteral("0.00");
  balance.alignment = Qt::AlignRight | Qt::AlignVCenter;
  balance.footer = GridFooter::Sum;
  balance.footerFormat = QStringLiteral("0.00");
  return {name, balance, Column("DiscountMoney", "佣金"), Column("CXNum", "查询次数", false),
          Column("EndDateTime", "查询期限", false)};
}

}  // namespace

TAccountForm::TAccountForm(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TAccountForm>()), chooseFile_(SaveDialogChooser(this)) {
  ui->setupUi(this);
  ui->tbtnSel->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
  ui->ToolButton4->setIcon(QIcon::fromTheme(QStringLiteral("go-jump")));
  ui->ToolButton3->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
  ui->tbtnClose->setIcon(QIcon::fromTheme(QStringLiteral("application-exit")));
  ui->dbgJFRecord->setColumns(AccountColumns());
  // The columns are set before the data set is bound, so the first binding already has its titles
  // and formats.
  ui->dbgJFRecord->setDataSet(&adsJFRecord);
  connect(ui->tbtnSel, &QToolButton::clicked, this, &TAccountForm::tbtnSelClick);
  connect(ui->ToolButton4, &QToolButton::clicked, this, &TAccountForm::ToolButton4Click);
  connect(ui->ToolButton3, &QToolButton::clicked, this, &TAccountForm::ToolButton3Click);
  connect(ui->tbtnClose, &QToolButton::clicked, this, &TAccountForm::tbtnCloseClick);
  connect(ui->dbgJFRecord, &TDataGrid::titleClicked, this, &TAccountForm::dbgJFRecordTitleBtnClick);
}

// Members are destroyed before the QWidget base deletes the child grid, so adsJFRecord is gone
// while the grid still exists. Unbinding first leaves the grid without a pointer to it.
TAccountForm::~TAccountForm() { ui->dbgJFRecord->setDataSet(nullptr); }

TDataGrid& TAccountForm::grid() const { return *ui->dbgJFRecord; }

void TAccountForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // shown_ limits the automatic load to the first show. Showing the window again later does not
  // reload it.
  if (shown_) return;
  shown_ = true;
  tbtnSelClick();
}

// A failed load leaves the grid empty and says nothing: the operator
// presses "刷新" again. While a request runs the window cannot be closed.
void TAccountForm::tbtnSelClick() {
  // Returns without loading while BusyScope reports a call running on this window.
  if (BusyScope::Running(this)) return;
  const BusyScope call(this, {ui->tbtnSel, ui->tbtnClose});
  adsJFRecord.close();
  // The grid is unbound while the data set is closed and refilled, then bound again once
  // GetAccountRestMoney returns with the account list command (152).
  ui->dbgJFRecord->setDataSet(nullptr);
  GetAccountRestMoney(State().AccountID, &adsJFRecord, kAccountListCommand, false);
  ui->dbgJFRecord->setDataSet(&adsJFRecord);
}

// The rows are not reloaded: the operator presses "刷新" to see the balance.
void TAccountForm::ToolButton4Click() {
  // Nothing is sent when a call is running or the operator declines.
  if (BusyScope::Running(this) || !ui::AskYesNo(QStringLiteral("是否要提取佣金？"), false, QString(), this)) return;
  AddMoneyReply reply{};
  uint8_t rc = 0;
  {
    // The scope covers only the AddMoney call, so it has ended before the figures refresh and the
    // message box opens.
    const BusyScope call(this, {ui->tbtnSel, ui->ToolButton4, ui->tbtnClose});
    rc = AddMoney(BuildCommissionRequest(State().AccountID), &reply, kCommissionCommand, false);
  }
  // The account figures are refreshed whatever the return code.
  RefreshAccountFigures(State());
  // A reply that says the login has expired goes to ReportLoginExpired instead of a message box.
  if (rc == 0 && reply.status == kNotLoggedInStatus) ReportLoginExpired(true);
  else ShowAccountMessage(CommissionOutcome(rc, reply), this);
}

void TAccountForm::ToolButton3Click() { ExportGrid(*ui->dbgJFRecord, chooseFile_, QStringLiteral("账户信息")); }

void TAccountForm::tbtnCloseClick() { close(); }

// Sorting is left to SortGridByColumn, which receives the clicked column's index.
void TAccountForm::dbgJFRecordTitleBtnClick(int column) { SortGridByColumn(*ui->dbgJFRecord, column); }

}  // namespace marlo
