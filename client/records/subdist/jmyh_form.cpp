/*
 * Lists the sub-distributors in a grid backed by the DataSet adqJMYH, with buttons to reload, add,
 * change, top up and close. The first show triggers one load. Add and change open TAddJMYHForm on
 * the list's current row, either appended or being edited, and then cancel or post it. Top-up
 * opens TAddMoneyForm, sends FXSAddMoney and writes the new balance into the row. The grid's
 * current index and the DataSet's cursor are separate, so syncCurrentRow lines them up before any
 * work on a row.
 */
#include "client/records/subdist/jmyh_form.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/state/client_state.h"
#include "client/platform/busy_scope.h"
#include "client/platform/grid/data_grid.h"
#include "client/platform/message_boxes.h"
#include "client/records/subdist/add_jmyh_form.h"
#include "client/records/cell_yuan.h"
#include "client/records/subdist/add_money_form.h"
#include "client/records/subdist/sub_request.h"
#include "tessin/tessin.h"

namespace marlo {

namespace {

GridColumn Column(const char* field, const char* title, const char* format = "", bool visible = true) {
  GridColumn c;
  c.field = QLatin1String(field);
  c.title = QString::fromUtf8(title);
  c.displayFormat = QLatin1String(format);
  c.visible = visible;
  return c;
}

// The account column counts the rows and the balance column sums them. CXNum and EndDateTime each
// appear twice, first hidden and later visible.
std::vector<GridColumn> Columns() {
  GridColumn account = Column("YYZH", "分销商帐号");
  account.footer = GridFooter::Count;
  account.footerFormat = QStringLiteral("记录数：0");
  GridColumn balance = Column("ZHJE", "账户余额", "0.00");
  balance.alignment = Qt::AlignRight | Qt::AlignVCenter;
  balance.footer = GridFooter::Sum;
  balance.footerFormat = QStringLiteral("合计：0.00");
  GridColumn rebate = Column("Discount", "佣金", "0.000");
  rebate.alignment = Qt::AlignRight | Qt::AlignVCenter;
  return {account,
          Column("XM", "联系人"),
          Column("LXDH", "联系电话"),
          balance,
          Column("CXNum", "查询次数", "", false),
          Column("EndDateTime", "结束日期", "", false),
          rebate,
          Column("CXNum", "查询次数"),
          Column("EndDateTime", "查询期限"),
          Column("DZ", "地址")};
}

}  // namespace

TJMYHForm::TJMYHForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TJMYHForm"));
  setWindowTitle(QStringLiteral("下级分销商管理"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  layout->addLayout(bar);
  tbtnSel = button("tbtnSel", QStringLiteral("刷新"));
  tbtnAdd = button("tbtnAdd", QStringLiteral("添  加"));
  tbtnUpData = button("tbtnUpData", QStringLiteral("修  改"));
  // Delete and export are created hidden and are not connected to any slot.
  button("tbtnDel", QStringLiteral("删  除"), false);
  ToolButton5 = button("ToolButton5", QStringLiteral("充值"));
  button("tbtnExport", QStringLiteral("导出"), false);
  tbtnClose = button("tbtnClose", QStringLiteral("退   出"));
  for (QToolButton* b : findChildren<QToolButton*>()) bar->addWidget(b);
  bar->addStretch();
  dbgJMYH = new TDataGrid(this);
  dbgJMYH->setObjectName(QStringLiteral("dbgJMYH"));
  dbgJMYH->setColumns(Columns());
  dbgJMYH->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The grid holds a pointer to adqJMYH, a member that is destroyed before the grid, which is a
  // child widget.
  dbgJMYH->setDataSet(&adqJMYH);
  layout->addWidget(dbgJMYH, 1);
  connect(tbtnSel, &QToolButton::clicked, this, &TJMYHForm::tbtnSelClick);
  connect(tbtnAdd, &QToolButton::clicked, this, &TJMYHForm::tbtnAddClick);
  connect(tbtnUpData, &QToolButton::clicked, this, &TJMYHForm::tbtnUpDataClick);
  connect(ToolButton5, &QToolButton::clicked, this, &TJMYHForm::ToolButton5Click);
  connect(tbtnClose, &QToolButton::clicked, this, &TJMYHForm::tbtnCloseClick);
}

// The destructor body runs before the members and the child widgets are destroyed, so the grid is
// detached first and never sees a destroyed DataSet.
TJMYHForm::~TJMYHForm() { dbgJMYH->setDataSet(nullptr); }

QToolButton* TJMYHForm::button(const char* name, const QString& text, bool visible) {
  auto* b = new QToolButton(this);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setVisible(visible);
  return b;
}

void TJMYHForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show loads the list; later shows keep what is already there.
  if (shown_) return;
  shown_ = true;
  tbtnSelClick();
}

// Closing under a request or a dialog would free the list the library
// fills, the row a dialog edits or the row a reply is written to: each runs
// under a guard that keeps the window open.
void TJMYHForm::tbtnSelClick() {
  {
    const BusyScope call(this, {tbtnSel, tbtnClose});
    GetFXSRecord(&adqJMYH);
  }
  // After a load that returned rows, the first row is selected.
  if (adqJMYH.active() && !adqJMYH.isEmpty()) dbgJMYH->selectRow(0);
}

bool TJMYHForm::syncCurrentRow() {
  if (!adqJMYH.active() || adqJMYH.isEmpty()) return false;
  const QModelIndex current = dbgJMYH->currentIndex();
  // With no current index, the cursor goes to row 0.
  adqJMYH.moveTo(current.isValid() ? current.row() : 0);
  return true;
}

// The appended row only carries the dialog's fields; whatever the outcome
// it is cancelled, and the new sub-distributor shows after "刷新".
void TJMYHForm::tbtnAddClick() {
  // A list that was never loaded cannot take an appended row.
  if (!adqJMYH.active()) return;
  adqJMYH.append();
  adqJMYH.setValue("Discount", Value{0.0});
  // The new row starts with a rebate of 0 and client checking on, and the dialog loads these
  // values.
  adqJMYH.setValue("IsNeedCheckCli", Value{true});
  {
    // The dialog edits the list's row.
    const BusyScope open(this, {tbtnSel, tbtnAdd, tbtnUpData, ToolButton5, tbtnClose});
    TAddJMYHForm dialog(adqJMYH, SubMode::Add, window());
    dialog.exec();
  }
  // The row is cancelled whatever the dialog's result.
  adqJMYH.cancel();
}

// The rebate box shows the row's rebate: an operator who changes only the
// phone keeps the rebate as it was.
void TJMYHForm::tbtnUpDataClick() {
  if (!syncCurrentRow()) return;
  // The row is remembered so it can be reselected after the post or cancel.
  const int row = adqJMYH.recNo();
  adqJMYH.edit();
  // Forces the hidden check box to load checked for every change.
  adqJMYH.setValue("IsNeedCheckCli", Value{true});
  const BusyScope open(this, {tbtnSel, tbtnAdd, tbtnUpData, ToolButton5, tbtnClose});
  TAddJMYHForm dialog(adqJMYH, SubMode::Change, window());
  if (dialog.exec() == QDialog::Accepted) {
    adqJMYH.post();
  } else {
    adqJMYH.cancel();
  }
  dbgJMYH->selectRow(row);
}

// From the amount dialog to the reply, the list must stay: the reply's
// balance is written to its row.
void TJMYHForm::ToolButton5Click() {
  if (!syncCurrentRow()) return;
  const BusyScope call(this, {tbtnSel, tbtnAdd, tbtnUpData, ToolButton5, tbtnClose});
  const int row = adqJMYH.recNo();
  TAddMoneyForm dialog(window());
  dialog.setTexts(QStringLiteral("加盟商帐号充值"), QStringLiteral("帐户余额："), QStringLiteral("充值金额："));
  dialog.setBalance(CellYuan(adqJMYH, "ZHJE").value_or(Money()));
  // Cancelling returns without a request; the busy scope is released on return.
  if (dialog.exec() != QDialog::Accepted) return;
  // Puts the cursor back on the remembered row before MainID and YYZH are read.
  adqJMYH.moveTo(row);
  const auto request =
      BuildSubTopUp(State().AccountID, static_cast<int32_t>(adqJMYH.asInt("MainID")),
                    dialog.amount().value_or(Money()), QString::fromStdString(adqJMYH.asString("YYZH")), dialog.note());
  if (!request) {
    ui::InfoBox(QStringLiteral("备注过长或含有无法识别的字符！"), QString(), this);
    return;
  }
  FXSAddMoneyReply reply{};
  const int32_t rc = FXSAddMoney(*request, &reply);
  if (rc != 0) {
    ui::ErrorBox(QStringLiteral("充值失败：") + QString::number(rc), QString(), this);
    return;
  }
  if (reply.status != 0) {
    ui::ErrorBox(QStringLiteral("充值失败：") + QString::fromStdString(GetText(reply.message)).trimmed(), QString(), this);
    return;
  }
  adqJMYH.moveTo(row);
  // The reply's value is in fen; for example, 12345 is stored as 123.45.
  adqJMYH.setValue("ZHJE", Value{Money::FromFen(reply.value).yuan()});
  adqJMYH.post();
  // The signal carries the agent's own balance from the reply, not the sub-distributor's balance.
  emit agentBalanceChanged(reply.balance);
  ui::InfoBox(QStringLiteral("充值成功"), QString(), this);
}

void TJMYHForm::tbtnCloseClick() { close(); }

}  // namespace marlo
