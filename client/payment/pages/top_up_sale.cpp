// The top-up page's sale (the phone top-up through the sale submission
// procedure), its receipt and the refresh of today's list.
#include <QTimer>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "client/core/workers/check_net_state.h"
#include "client/payment/add_pay_form.h"
#include "client/payment/catalogs/catalog_items.h"
#include "client/payment/list/payment_list.h"
#include "client/payment/pages/top_up_page.h"
#include "client/payment/sale/item_sales.h"
#include "client/payment/sale/phone_top_up.h"
#include "client/platform/message_boxes.h"
#include "client/platform/receipt/receipt_print.h"
#include "client/platform/receipt/receipt_values.h"
#include "client/shell/main/main_form.h"
#include "common/text.h"
#include "tessin/tessin.h"
#include "ui_TTopUpPage.h"

namespace marlo {
namespace {

// After a top-up the page rests a moment before it takes the next press.
constexpr int kRestAfterSaleMs = 300;

}  // namespace

// busy_ turns away a second press until the sale and the 300 ms rest after it are over. amount,
// sent and got are captured by reference in every step, and RunSale calls the steps in the order
// check, confirm, submit, succeeded, so the amount the check fills is the one confirmed, sent and
// listed.
void TTopUpPage::btnOKClick() {
  if (busy_ || !frame_.topUpOffered()) return;
  busy_ = true;
  Money amount;
  AddMoneyRequest sent{};
  AddMoneyReply got{};

  SaleSteps steps;
  steps.member = SaleMember::PhoneTopUp;
  steps.firstInput = ui->edtTel;
  steps.lock = ui->btnOK;
  steps.check = [&]() -> std::optional<SaleRefusal> {
    const std::optional<PhoneTopUpRefusal> refusal =
        CheckPhoneTopUp(ui->cmbCity->currentIndex() >= 0, ui->edtTel->text(), ui->edtMoney->text(), &amount,
                        ui->edtTelName->text());
    if (!refusal) return std::nullopt;
    // A refusal's field picks its widget: City, Number and CustomerName their own boxes, any other
    // field the amount box; the refusal's clear flag is passed on so that box can be emptied.
    QWidget* focus = refusal->focus == PhoneTopUpField::City           ? static_cast<QWidget*>(ui->cmbCity)
                     : refusal->focus == PhoneTopUpField::Number       ? static_cast<QWidget*>(ui->edtTel)
                     : refusal->focus == PhoneTopUpField::CustomerName ? static_cast<QWidget*>(ui->edtTelName)
                                                                       : static_cast<QWidget*>(ui->edtMoney);
    return SaleRefusal{refusal->text, QStringLiteral("系统提示"), focus, refusal->clear};
  };
  steps.confirm = [&] {
    return ConfirmSale(SaleMember::PhoneTopUp, QStringLiteral("被充手机号码："), ui->edtTel->text(), amount,
                       QStringLiteral("充 值 金 额："), QStringLiteral("元"), ui->stLocal->text(), &frame_);
  };
  steps.submit = [&](const SaleCredentials& credentials) {
    PhoneTopUpFields fields;
    fields.accountId = State().AccountID;
    fields.number = ui->edtTel->text().trimmed();
    fields.amount = amount;
    fields.customerName = ui->edtTelName->text();
    fields.location = ui->stLocal->text();
    fields.cardType = ui->stCardType->text();
    fields.customerBalance = customer_.balanceFen;
    // A city index with no catalog item gives a default TMainID, whose MainID is sent as the city.
    fields.cityId = CatalogItemOf(*ui->cmbCity, ui->cmbCity->currentIndex()).value_or(TMainID{}).MainID;
    QString unreadable;
    const std::optional<AddMoneyRequest> built = BuildPhoneTopUpRequest(fields, credentials, &unreadable);
    if (!built) return RefusedSale(unreadable);
    sent = *built;
    // The command code is the PhoneTopUp row's in SaleCallRows, and the same send runs for the
    // first call and for the repeat.
    const int code = CallRowOf(SaleMember::PhoneTopUp).commandCode;
    const auto send = [&] {
      return SendSale(SaleMember::PhoneTopUp, sent, amount, &got,
                      [&sent, code](AddMoneyReply* reply) { return AddMoney(sent, reply, code, false); });
    };
    int rc = send();
    // The server suspects the same order twice: the operator decides.
    if (rc == 0 && got.status == 8 &&
        ui::AskYesNo(DuplicateOrderQuestion(got.value), true, QString(), &frame_)) {
      // got.value is the count of earlier top-ups of the number, so with 2 the repeat goes out
      // with attempt 3; got is zeroed so the second reply is read on its own.
      sent = RepeatedRequest(sent, got.value);
      got = AddMoneyReply{};
      rc = send();
    }
    return SaleReplyOf(rc, got);
  };
  steps.succeeded = [&](const SaleReply&) {
    // Runs only after a sale went through: the row joins today's list, and the record id, amount
    // and trimmed number go to the net-state worker, each step skipped when its module or worker
    // is missing.
    if (TdmPubData* module = dmPubData()) AddSaleToList(module->adqDRJF, sent, got);
    if (TCheckNetState* worker = State().workers.checkNetState)
      worker->AddPending(got.recordId, amount, Trim(GetText(sent.target)));
    if (State().IsNeedPrint && ui::AskYesNo(QStringLiteral("充值完成,是否打印收据?"), false, QString(), &frame_))
      printReceipt();
    // The boxes are cleared only after the receipt, because the receipt's values read the amount
    // and number boxes.
    ui->edtTel->clear();
    ui->edtMoney->clear();
  };
  RunSale(frame_, steps);
  // The timer clears busy_ however RunSale ended, refused and failed sales included.
  QTimer::singleShot(kRestAfterSaleMs, this, [this] { busy_ = false; });
}

void TTopUpPage::btnRefreshClick() {
  // A non-zero client state means a task is running, so the list is left as it is.
  if (GetTcpCliState() != 0) {
    ui::InfoBox(QStringLiteral("有任务在进行中，请稍后刷新！"), QString(), &frame_);
    return;
  }
  TdmPubData* module = dmPubData();
  if (module == nullptr) return;
  ui->btnRefresh->setEnabled(false);
  const QString failure = RefreshPaymentList(*module, State().AccountID);
  if (!failure.isEmpty()) ui::InfoBox(failure, QString(), &frame_);
  ui->btnRefresh->setEnabled(true);
}

void TTopUpPage::RzBitBtn5Click() {
  if (ui::AskYesNo(QStringLiteral("是否打印收据?"), false, QString(), &frame_)) printReceipt();
}

// TelName and RestMoney come from the held customer, the balance turned from fen to yuan (12345
// fen is 123.45); every other name is answered from the amount and number boxes as they stand.
QVariant TTopUpPage::frPrintGetValue(const QString& name) const {
  if (name == QLatin1String("TelName")) return customer_.name;
  if (name == QLatin1String("RestMoney")) return Money::FromFen(customer_.balanceFen).yuan();
  return receipt::QuickTopUpReceiptValue(name, ui->edtMoney->text(), ui->edtTel->text(), State());
}

void TTopUpPage::printReceipt() {
  TMainForm& main = frame_.mainForm();
  receipt::PrintReceipt(
      main.receiptTemplatePath(), [this](const QString& name) { return frPrintGetValue(name); },
      [&main](receipt::ReceiptTemplate& page) { main.frPrintBeforePrint(page); }, &frame_, main.receiptPdfFolder());
}

}  // namespace marlo
