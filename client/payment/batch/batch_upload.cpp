// The upload of the batch page: one phone top-up per row, one after the
// other on the window's thread, with a short rest between rows during which
// the window keeps painting and takes the press of btnStop.
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <exception>

#include "client/core/state/client_state.h"
#include "client/payment/add_pay_form.h"
#include "client/payment/batch/batch_page.h"
#include "client/payment/catalogs/catalog_items.h"
#include "client/payment/pages/top_up_page.h"
#include "client/payment/sale/phone_top_up.h"
#include "client/payment/sale/sale_procedure.h"
#include "client/platform/grid/cell_money.h"
#include "client/platform/grid/data_grid.h"
#include "client/platform/message_boxes.h"
#include "common/text.h"
#include "tessin/tessin.h"
#include "ui_TBatchPage.h"
#include "ui_TTopUpPage.h"

namespace marlo {
namespace {

const char kNumber[] = "手机号码";
const char kAmount[] = "缴费金额";
const char kRemark[] = "备注";
constexpr qint64 kPumpMs = 20;

// Lets the window paint and take clicks for `ms` without busy waiting.
void Rest(int ms) {
  if (ms <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The rows are topped up with the city of the top-up page; where that page
// is not offered the clerk cannot go there to choose one.
QString NoCityText(const TAddPayForm& frame) {
  return frame.topUpOffered() ? QStringLiteral("请先在“话费代缴业务”页选择号码所在地！")
                              : QStringLiteral("没有可选的号码所在地，无法上传缴费！");
}

}  // namespace

void TBatchPage::setUploading(bool on) {
  uploading_ = on;
  ui->btnExcel->setEnabled(!on);
  ui->btnUP->setEnabled(!on);
  ui->btnStop->setEnabled(on);
  // The grid does not follow the rows while they go (the gauge does): it
  // paints once the run is over.
  dbgPhone->setEnabled(!on);
  dbgPhone->setUpdatesEnabled(!on);
}

std::optional<QString> TBatchPage::topUpRow(int row, const std::string& digest, int32_t cityId) {
  adqExcel.moveTo(row);
  // The amount the grid shows, exactly (the loader let only such amounts in).
  const std::optional<Money> amount = MoneyOfField(adqExcel, kAmount);
  if (!amount) return QStringLiteral("缴费金额不正确！");
  return SubmitWithoutDialogs(frame_, SaleMember::BatchTopUp, [&]() -> SaleReply {
    QString unreadable;
    const std::optional<AddMoneyRequest> request =
        BatchRowRequest(State().AccountID, QString::fromStdString(adqExcel.asString(kNumber)), *amount, cityId,
                        SaleCredentials{digest, RaiseSaleSeq()}, &unreadable);
    if (!request) return RefusedSale(unreadable);
    AddMoneyReply got{};
    const int code = CallRowOf(SaleMember::BatchTopUp).commandCode;
    const int rc = SendSale(SaleMember::BatchTopUp, *request, *amount, &got,
                            [&request, code](AddMoneyReply* reply) { return AddMoney(*request, reply, code, false); });
    return SaleReply{{rc, got.status, got.value, QString::fromStdString(GetText(got.message))}, got.balance};
  });
}

void TBatchPage::btnUPClick() {
  if (uploading_ || !adqExcel.active() || adqExcel.isEmpty()) return;
  QComboBox* city = frame_.topUpPage()->form().cmbCity;
  if (!CatalogItemOf(*city, city->currentIndex())) {
    ui::InfoBox(NoCityText(frame_), QString(), &frame_);
    return;
  }
  if (!ui::AskYesNo(QStringLiteral("是否上传此批缴费号码？"), true, QString(), &frame_) ||
      !ui::AskYesNo(QStringLiteral("请再次确定上传缴费号码？"), true, QString(), &frame_))
    return;
  const std::optional<TMainID> cityItem = CatalogItemOf(*city, city->currentIndex());
  const std::optional<std::string> digest = PayPasswordDigest(ui->edtPayPW->text());
  if (!cityItem || !digest) {
    ui::InfoBox(cityItem ? QStringLiteral("支付密码含有无法识别的字符！") : NoCityText(frame_), QString(), &frame_);
    return;
  }

  // The controls come back however the run ends, and not at all when the
  // window went away during it.
  const QPointer<TBatchPage> self(this);
  struct Restore {
    const QPointer<TBatchPage>& page;
    ~Restore() {
      if (page) page->setUploading(false);
    }
  } restore{self};
  setUploading(true);
  stop_ = false;
  ui->Gauge1->setMaximum(adqExcel.recordCount());
  ui->Gauge1->setValue(0);

  // Pending window messages run before each call and after each row; without
  // a rest between rows (tests, benchmarks) at most every kPumpMs, so that
  // painting does not cost more than the calls.
  QElapsedTimer sincePump;
  sincePump.start();
  const auto pump = [&] {
    if (pauseMs_ <= 0 && sincePump.elapsed() < kPumpMs) return;
    QCoreApplication::processEvents();
    sincePump.restart();
  };
  int row = 0;
  while (row < adqExcel.recordCount() && !stop_) {
    emit rowStarting(ui->Gauge1->value());
    pump();
    if (!self) return;
    std::optional<QString> remark;
    bool interrupted = false;
    try {
      remark = topUpRow(row, *digest, cityItem->MainID);
    } catch (const std::exception& error) {
      remark = QStringLiteral("充值出错：%1").arg(QString::fromLocal8Bit(error.what()));
      interrupted = true;
    }
    adqExcel.moveTo(row);
    if (remark) {
      adqExcel.setValue(kRemark, remark->toStdString());
      adqExcel.post();
      ++row;
    } else {
      adqExcel.remove();
    }
    ui->Gauge1->setValue(ui->Gauge1->value() + 1);
    if (interrupted) return;
    pump();
    if (!self) return;
    Rest(pauseMs_);
    if (!self) return;
  }
}

void TBatchPage::btnStopClick() {
  if (ui::AskYesNo(QStringLiteral("是否要停止？"), true, QString(), &frame_)) stop_ = true;
}

}  // namespace marlo
