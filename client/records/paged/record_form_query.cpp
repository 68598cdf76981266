// TRecordForm: the query, the page fetch, sorting and export (the paging
// routine and the jump box are TPager's).
#include <QLineEdit>
#include <QToolButton>

#include "client/core/state/client_state.h"
#include "client/core/state/login_expiry.h"
#include "client/platform/message_boxes.h"
#include "client/records/paged/record_form.h"
#include "common/gbk.h"
#include "tessin/tessin.h"
#include "ui_TRecordForm.h"

namespace marlo {
namespace {

const QString kQueryFailed = QStringLiteral("查询失败，请检查网络连接！");
const QString kCountFailedSummary = QStringLiteral("总记录数： 0, 金额合计：0");
// The library's return codes the windows tell apart.
constexpr uint8_t kNoPageSent = 4;
constexpr uint8_t kEmptyPage = 5;
constexpr uint8_t kRefusedCount = 6;

}  // namespace

void TRecordForm::tbtnSelClick() {
  if (requestRunning()) return;
  const QString condition = BuildCondition(member_, filterValues(), State().Dialect.dateQuote, State().AccountID);
  const std::optional<std::string> gbk = ToGbk(condition.toStdString());
  if (!gbk) {
    // The pages shown so far stay, and so does the condition they came from.
    ui::InfoBox(QStringLiteral("查询条件含有无法识别的字符！"), QString(), this);
    return;
  }
  condition_ = condition;
  GetJFRecordNumReply reply{};
  // The count and the first page: query and close stay off until both return.
  const BusyScope query(this, {ui->tbtnSel, ui->tbtnClose});
  const int32_t account = State().AccountID;
  const uint8_t rc = member_.call == RecordCall::JF
                         ? GetJFRecordNum(account, gbk->c_str(), &reply, member_.countCode, member_.appendAccount)
                         : GetCZRecordNum(account, gbk->c_str(), &reply, member_.appendAccount);
  if (rc != 0) {
    countFailed(rc);
  } else {
    // A failed first page has reset the summary already.
    if (pager_->start(reply.pages)) ui->labRecordJE->setText(SummaryText(member_.summary, reply));
  }
}

void TRecordForm::sayQueryFailed(uint8_t returnCode) {
  // A server that answered but refused (a status for the count, an empty
  // reply for a page) may have lost the login: then that is what to say.
  const bool refused = returnCode == kRefusedCount || returnCode == kEmptyPage;
  if (!refused || !CheckLoginLost(true)) ui::InfoBox(kQueryFailed, QString(), this);
}

void TRecordForm::countFailed(uint8_t returnCode) {
  adsJFRecord.close();
  sayQueryFailed(returnCode);
  ui->labRecordJE->setText(kCountFailedSummary);
  pager_->reset();
}

uint8_t TRecordForm::fetchPage(int page) {
  // The grid lets go of the data set while the page loads, so it does not
  // redraw row by row.
  const std::optional<std::string> gbk = ToGbk(condition_.toStdString());
  if (!gbk) return kNoPageSent;
  dbgJFRecord->setDataSet(nullptr);
  uint8_t rc = 0;
  {
    const BusyScope request(this);
    const int32_t account = State().AccountID;
    rc = member_.call == RecordCall::JF
             ? GetJFRecord(account, page, gbk->c_str(), &adsJFRecord, member_.pageCode, member_.appendAccount, false)
             : GetCZRecord(account, page, gbk->c_str(), &adsJFRecord, member_.appendAccount, false);
  }
  dbgJFRecord->setDataSet(&adsJFRecord);
  return rc;
}

void TRecordForm::dbgJFRecordTitleBtnClick(int column) { SortGridByColumn(*dbgJFRecord, column); }

void TRecordForm::ToolButton3Click() { ExportGrid(*dbgJFRecord, chooseExportFile_, member_.exportName); }

bool TRecordForm::selectCurrentRecord() {
  if (!adsJFRecord.active() || adsJFRecord.isEmpty()) return false;
  const QModelIndex current = dbgJFRecord->currentIndex();
  adsJFRecord.moveTo(current.isValid() ? current.row() : std::max(adsJFRecord.recNo(), 0));
  return true;
}

}  // namespace marlo
