// TRecordForm: the query, the paging routine, the jump box, sorting and
// export.
#include <QKeyEvent>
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

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

void TRecordForm::tbtnSelClick() {
  if (requestRunning_) return;
  const QString condition = BuildCondition(member_, filterValues(), State().Dialect.dateQuote, State().AccountID);
  const std::optional<std::string> gbk = ToGbk(condition.toStdString());
  if (!gbk) {
    // The pages shown so far stay, and so does the condition they came from.
    ui::InfoBox(QStringLiteral("查询条件含有无法识别的字符！"), QString(), this);
    return;
  }
  condition_ = condition;
  GetJFRecordNumReply reply{};
  ui->tbtnSel->setEnabled(false);
  ui->tbtnClose->setEnabled(false);
  uint8_t rc = 0;
  {
    const BusyScope request = requestScope();
    const int32_t account = State().AccountID;
    rc = member_.call == RecordCall::JF
             ? GetJFRecordNum(account, gbk->c_str(), &reply, member_.countCode, member_.appendAccount)
             : GetCZRecordNum(account, gbk->c_str(), &reply, member_.appendAccount);
  }
  if (rc != 0) {
    countFailed(rc);
  } else {
    total_ = reply.pages;
    // A failed first page has reset the summary already.
    if (Paging(PageMode::First)) ui->labRecordJE->setText(SummaryText(member_.summary, reply));
  }
  ui->tbtnSel->setEnabled(true);
  ui->tbtnClose->setEnabled(true);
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
  ui->labPage->setText(kNoPages);
  setPagingButtons({});
  page_ = total_ = 0;
}

void TRecordForm::setPagingButtons(const PageButtons& b) {
  ui->btnFirst->setEnabled(b.first);
  ui->btnPrior->setEnabled(b.prior);
  ui->btnNext->setEnabled(b.next);
  ui->btnLast->setEnabled(b.last);
}

bool TRecordForm::Paging(PageMode mode, int jumpPage) {
  page_ = TargetPage(mode, page_, total_, jumpPage);
  setPagingButtons(ButtonsFor(page_, total_));
  adsJFRecord.close();
  if (!PageInRange(page_, total_)) {
    ui->labPage->setText(kNoPages);
    return true;
  }
  const uint8_t rc = fetchPage();
  const bool fetched = rc == 0;
  if (!fetched) {
    sayQueryFailed(rc);
    ui->labRecordJE->setText(member_.pageFailureSummary);
    setPagingButtons({});
    page_ = total_ = 0;
  }
  ui->labPage->setText(PageLine(total_, page_));
  return fetched;
}

uint8_t TRecordForm::fetchPage() {
  // The grid lets go of the data set while the page loads, so it does not
  // redraw row by row.
  const std::optional<std::string> gbk = ToGbk(condition_.toStdString());
  if (!gbk) return kNoPageSent;
  dbgJFRecord->setDataSet(nullptr);
  uint8_t rc = 0;
  {
    const BusyScope request = requestScope();
    const int32_t account = State().AccountID;
    rc = member_.call == RecordCall::JF
             ? GetJFRecord(account, page_, gbk->c_str(), &adsJFRecord, member_.pageCode, member_.appendAccount, false)
             : GetCZRecord(account, page_, gbk->c_str(), &adsJFRecord, member_.appendAccount, false);
  }
  dbgJFRecord->setDataSet(&adsJFRecord);
  return rc;
}

// Paging clicks that come while a request of the window is under way (the
// library keeps the window responding) are dropped.
void TRecordForm::pagingClick(PageMode mode) {
  if (!requestRunning_) Paging(mode);
}

void TRecordForm::btnFirstClick() { pagingClick(PageMode::First); }
void TRecordForm::btnPriorClick() { pagingClick(PageMode::Prior); }
void TRecordForm::btnNextClick() { pagingClick(PageMode::Next); }
void TRecordForm::btnLastClick() { pagingClick(PageMode::Last); }

bool TRecordForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ui->edtNum || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (IsEnter(key->key())) {
    edtNumKeyPress();
    return true;
  }
  if (key->key() == Qt::Key_Backspace) return false;
  const QString text = key->text();
  if (text.isEmpty() || (key->modifiers() & Qt::ControlModifier)) return false;
  // Nothing but digits goes into the jump box; Tab, Shift+Tab and the other
  // keys without a printable character keep their usual meaning.
  const QChar c = text.at(0);
  if (!c.isPrint()) return false;
  return !(c.isDigit() && c.unicode() < 128);
}

void TRecordForm::edtNumKeyPress() {
  if (requestRunning_) return;
  const JumpCheck check = CheckJump(ui->edtNum->text(), total_);
  if (!check.act) return;
  if (check.refused) {
    ui::InfoBox(kJumpRefused, QString(), this);
    return;
  }
  Paging(PageMode::Jump, check.page);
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
