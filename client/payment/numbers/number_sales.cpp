// The number page's two sales: a number card (ToolButton4, "选 号") and a bid
// (ToolButton5, "参与竞拍"), both on the grid's current row and through the
// sale submission procedure. Neither refreshes the grid.
#include <QDialog>
#include <QLineEdit>
#include <QToolButton>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "client/payment/numbers/jp_form.h"
#include "client/payment/numbers/number_page.h"
#include "client/payment/numbers/number_query.h"
#include "client/payment/numbers/phone_cus_info_form.h"
#include "client/payment/sale/item_sales.h"
#include "client/platform/grid/cell_money.h"
#include "client/platform/message_boxes.h"
#include "tessin/tessin.h"
#include "ui_TNumberPage.h"
#include "ui_TPhoneCusInfoForm.h"

namespace marlo {
namespace {

// Reads a field of the current row as text.
QString TextOf(const DataSet& row, const char* field) { return QString::fromStdString(row.asString(field)); }

// The number's price as the server lists it; one that is no amount is refused.
std::optional<Money> PriceOf(const DataSet& row, QWidget* parent) {
  // A missing price is refused, as are a negative one and one too large for the wire; a zero price
  // passes.
  const std::optional<Money> price = MoneyOfField(row, "Price");
  if (!price || price->fen() < 0 || !WireFen(*price)) {
    ui::ErrorBox(QStringLiteral("该号码的价格不正确，请刷新后再试！"), QString(), parent);
    return std::nullopt;
  }
  return price;
}

// Plans come from the data module's adqYYSTC. Without a module, an empty static set is used, so
// the dialog lists no plans.
const DataSet& PlanCatalog() {
  static const DataSet kEmpty;
  const TdmPubData* module = dmPubData();
  return module ? module->adqYYSTC : kEmpty;
}

}  // namespace

void TNumberPage::ToolButton4Click() {
  // Nothing happens while a page request runs or when there are no rows. selectCurrent moves the
  // data set to the grid's row, so the reads below see that row.
  if (requestRunning_ || !selectCurrent()) return;
  const DataSet& row = adsJFRecord;
  // A number in auction cannot be picked directly; it must be bid on with ToolButton5.
  if (row.asBool("IsJP")) {
    ui::ErrorBox(QStringLiteral("该号码处于竞拍中，请先进行竞拍，查询最新状态请点查询按钮"), QString(), this);
    return;
  }
  const int64_t holder = row.asInt("tJMYH_MainID");
  // A holder of 0 or less means nobody holds the number. A positive holder other than this account
  // is refused, while the account's own number passes.
  if (holder > 0 && holder != State().AccountID) {
    ui::ErrorBox(QStringLiteral("该号码不属于您，暂不能选号！"), QString(), this);
    return;
  }
  // SIM and plan are trimmed so that blank cells read as none. The dialog then leaves the SIM box
  // editable and the plan list open.
  const NumberCardOffer offer{TextOf(row, "PhoneNum"), static_cast<int>(row.asInt("tYYS_MainID")),
                              TextOf(row, "SIMNO").trimmed(), TextOf(row, "PhoneType").trimmed()};
  const std::optional<Money> price = PriceOf(row, this);
  if (!price) return;
  NumberCardFields fields;
  fields.accountId = State().AccountID;
  fields.numberId = static_cast<int32_t>(row.asInt("MainID"));
  fields.price = *price;

  SaleSteps steps;
  steps.member = SaleMember::NumberCard;
  steps.lock = ui_->ToolButton4;
  // Both steps capture fields by reference. The dialog's texts and plan are written into it only
  // when the dialog is accepted.
  steps.confirm = [&] {
    TPhoneCusInfoForm dialog(offer, PlanCatalog(), this);
    PaymentConfirmation confirmation;
    confirmation.confirmed = dialog.exec() == QDialog::Accepted;
    if (!confirmation.confirmed) return confirmation;
    const Ui::TPhoneCusInfoForm& boxes = dialog.ui();
    fields.number = boxes.edtPhoneNum->text();
    fields.customerName = boxes.edtCusName->text();
    fields.remark = boxes.edtBZ->text();
    fields.idNumber = boxes.edtZJH->text();
    fields.address = boxes.edtAdress->text();
    fields.contactPhone = boxes.edtLXTel->text();
    fields.simNumber = boxes.edtSIM->text();
    if (const std::optional<TMainID> plan = dialog.plan()) {
      fields.planChosen = true;
      fields.planId = plan->MainID;
      fields.planName = plan->Name;
    }
    return confirmation;
  };
  steps.submit = [&](const SaleCredentials& credentials) {
    AddPhoneNumReply got{};
    QString unreadable;
    std::optional<AddPhoneNumRequest> request = BuildNumberCardRequest(fields, &unreadable);
    // A text with no GBK form ends the sale with the builder's message.
    if (!request) return RefusedSale(unreadable);
    request->base.saleSeq = credentials.saleSeq;  // so that a lost reply can be looked up
    // SendSale gets the base request and price along with the call itself, which the lambda makes
    // through AddPhoneNum with the full request.
    const int rc = SendSale(SaleMember::NumberCard, request->base, fields.price, &got,
                            [&request](AddPhoneNumReply* reply) { return AddPhoneNum(*request, reply); });
    return SaleReplyOf(rc, got);
  };
  RunSale(host_, steps);
}

void TNumberPage::ToolButton5Click() {
  if (requestRunning_ || !selectCurrent()) return;
  const DataSet& row = adsJFRecord;
  // Only numbers marked as in auction can be bid on.
  if (!row.asBool("IsJP")) {
    ui::ErrorBox(QStringLiteral("该号码不参与竞拍活动！"), QString(), this);
    return;
  }
  const QString number = TextOf(row, "PhoneNum");
  // The latest price must read as a valid amount; it is passed to TJPForm as the floor the offer
  // must beat.
  const std::optional<Money> latest = PriceOf(row, this);
  if (!latest) return;
  const auto numberId = static_cast<int32_t>(row.asInt("MainID"));
  Money offer;

  SaleSteps steps;
  steps.member = SaleMember::Bid;
  steps.lock = ui_->ToolButton5;
  steps.confirm = [&] {
    TJPForm dialog(number, *latest, this);
    PaymentConfirmation confirmation;
    confirmation.confirmed = dialog.exec() == QDialog::Accepted;
    // The offer is read even after a cancel, when it is the dialog's default.
    offer = dialog.offer();
    return confirmation;
  };
  // A bid moves no money and books no sale record: nothing to journal or look up later.
  steps.submit = [&](const SaleCredentials&) {
    AddMQFReply got{};
    QString unreadable;
    const std::optional<AddMQFRequest> request =
        BuildBidRequest(State().AccountID, number, offer, numberId, &unreadable);
    if (!request) return RefusedSale(unreadable);
    // The bid goes straight to AddMQF with the Bid call row's command code, not through SendSale.
    const int rc = AddMQF(*request, &got, CallRowOf(SaleMember::Bid).commandCode);
    return SaleReplyOf(rc, got);
  };
  RunSale(host_, steps);
}

}  // namespace marlo
