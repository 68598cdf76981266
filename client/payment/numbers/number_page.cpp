/*
 * Search page over the number stock, with results in adsJFRecord and shown in dbgKZXH.
 * tbtnSelClick builds the condition from the filter boxes and asks the server for the row and page
 * counts. It then hands the page count to the pager, which calls fetchPage with the stored
 * condition for each page it shows. requestRunning_ is raised by BusyScope around every request,
 * and it blocks new searches, pager moves and the sale buttons.
 */
#include "client/payment/numbers/number_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "client/core/state/client_state.h"
#include "client/payment/numbers/number_query.h"
#include "client/platform/busy_scope.h"
#include "client/platform/grid/grid_columns.h"
#include "client/platform/message_boxes.h"
#include "client/platform/paging/pager.h"
#include "common/gbk.h"
#include "tessin/tessin.h"
#include "ui_TNumberPage.h"

namespace marlo {
namespace {

constexpr int kCountCode = 165;
constexpr int kPageCode = 166;
// The result when the condition has no GBK form and nothing was sent. Being non-zero, it takes the
// failure path.
constexpr uint8_t kNotSent = 4;
const QString kQueryFailed = QStringLiteral("查询失败，请检查网络连接！");
const QString kNoRecords = QStringLiteral("总记录数： 0");

}  // namespace

std::vector<GridColumn> NumberGridColumns() {
  using namespace columns;
  // Kind codes for the pick list column: 0 is public, 1 is private.
  const std::vector<GridKeyRange> kinds = {{0, 0, QStringLiteral("公有")}, {1, 1, QStringLiteral("私有")}};
  return {Count(Col("PhoneNum", "手机号码"), "记录数：0"),
          columns::Money("YPrice", "价格"),
          columns::Money("Price", "最新报价"),
          Col("PhoneKind", "号码类型"),
          Col("YYSName", "运营商"),
          Col("PhoneType", "套餐"),
          Col("BZ", "备注"),
          Keys(Col("PhoneKind", "号码类型"), kinds),
          Col("IsJP", "参与竞拍"),
          Col("SIMNO", "SIM卡号")};
}

TNumberPage::TNumberPage(SaleHost& host, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TNumberPage>()), host_(host) {
  ui_->setupUi(this);
  // The grid is made in code, bound to adsJFRecord and added to the result layout.
  dbgKZXH = new TDataGrid(ui_->GroupBox4);
  dbgKZXH->setObjectName(QStringLiteral("dbgKZXH"));
  dbgKZXH->setColumns(NumberGridColumns());
  dbgKZXH->setDataSet(&adsJFRecord);
  ui_->layResult->addWidget(dbgKZXH);

  pager_ = new TPager({ui_->labPage, ui_->btnFirst, ui_->btnPrior, ui_->btnNext, ui_->btnLast, ui_->edtNum}, this);
  // The pager drives this page only through these callbacks. busy lets it refuse page moves while
  // a request is out.
  pager_->closeRows = [this] { adsJFRecord.close(); };
  pager_->fetch = [this](int page) { return fetchPage(page); };
  pager_->fetchFailed = [this](uint8_t) { queryFailed(); };
  pager_->busy = [this] { return requestRunning_; };
  chooseExportFile_ = SaveDialogChooser(this);

  connect(ui_->tbtnSel, &QToolButton::clicked, this, &TNumberPage::tbtnSelClick);
  connect(ui_->ToolButton4, &QToolButton::clicked, this, &TNumberPage::ToolButton4Click);
  connect(ui_->ToolButton5, &QToolButton::clicked, this, &TNumberPage::ToolButton5Click);
  connect(ui_->ToolButton3, &QToolButton::clicked, this, &TNumberPage::ToolButton3Click);
  connect(dbgKZXH, &TDataGrid::titleClicked, this, [this](int column) { SortGridByColumn(*dbgKZXH, column); });
}

// Members are destroyed before the QWidget base deletes its child grid, so the grid is unbound
// first to stop it touching a destroyed data set.
TNumberPage::~TNumberPage() { dbgKZXH->setDataSet(nullptr); }

int TNumberPage::page() const { return pager_->page(); }
int TNumberPage::total() const { return pager_->total(); }

void TNumberPage::tbtnSelClick() {
  // A click while a count or page request is running is ignored.
  if (requestRunning_) return;
  NumberFilter filter;
  filter.pattern = ui_->edtPhone->displayText();
  filter.kind = ui_->cmbPhoneKind->currentText();
  filter.wonOnly = ui_->ckbZB->isChecked();
  filter.operatorValue = ui_->cmbYYS->currentData().toString();
  // The condition is stored so later pages reuse the search as it was at this click, even if the
  // boxes change afterwards.
  condition_ = NumberCondition(filter, State().Dialect.falseLit, State().AccountID);
  GetJFRecordNumReply reply{};
  // The button is disabled for the request and re-enabled below on every path.
  ui_->tbtnSel->setEnabled(false);
  uint8_t rc = kNotSent;
  // If the condition has no GBK form, no request is sent and rc stays kNotSent.
  if (const std::optional<std::string> gbk = ToGbk(condition_.toStdString())) {
    const BusyScope request(requestRunning_);
    rc = GetJFRecordNum(State().AccountID, gbk->c_str(), &reply, kCountCode, 0);
  }
  // On failure the rows are closed, the message is shown and the pager is reset.
  if (rc != 0) {
    adsJFRecord.close();
    queryFailed();
    pager_->reset();
  } else if (pager_->start(reply.pages)) {
    ui_->labRecordJE->setText(QStringLiteral("总记录数： ") + QString::number(reply.count));
  }
  ui_->tbtnSel->setEnabled(true);
}

void TNumberPage::queryFailed() {
  ui::InfoBox(kQueryFailed, QString(), this);
  ui_->labRecordJE->setText(kNoRecords);
}

uint8_t TNumberPage::fetchPage(int page) {
  const std::optional<std::string> gbk = ToGbk(condition_.toStdString());
  if (!gbk) return kNotSent;
  // The grid lets go of the data set while the page loads.
  dbgKZXH->setDataSet(nullptr);
  uint8_t rc = 0;
  {
    const BusyScope request(requestRunning_);
    rc = GetJFRecord(State().AccountID, page, gbk->c_str(), &adsJFRecord, kPageCode, 0, false);
  }
  // The grid is rebound whatever the fetch returned.
  dbgKZXH->setDataSet(&adsJFRecord);
  return rc;
}

bool TNumberPage::selectCurrent() {
  if (!adsJFRecord.active() || adsJFRecord.isEmpty()) return false;
  const QModelIndex current = dbgKZXH->currentIndex();
  // The grid's current row wins. Without one, the data set's recNo is used, floored at 0 (-1
  // becomes 0).
  adsJFRecord.moveTo(current.isValid() ? current.row() : std::max(adsJFRecord.recNo(), 0));
  return true;
}

void TNumberPage::ToolButton3Click() { ExportGrid(*dbgKZXH, chooseExportFile_, QStringLiteral("号码记录")); }

}  // namespace marlo
