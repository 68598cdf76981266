/*
 * Runs the bill page. The constructor wires the Enter keys, the item description, the regrouping
 * of the amount and the two buttons. btnMQFClick builds SaleSteps whose lambdas share the chosen
 * item and the amount, both set by the check step, and hands them to RunSale. btnFindDFClick
 * disables this page's and the top-up page's find buttons and starts a customer look-up through
 * the worker. ShowAccountCustomer receives the answer, re-enables both buttons and writes the
 * result into the label.
 */
#include "client/payment/pages/bill_page.h"

#include "client/core/state/client_state.h"
#include "client/core/workers/get_cus_info.h"
#include "client/payment/add_pay_form.h"
#include "client/payment/catalogs/catalog_items.h"
#include "client/payment/pages/page_keys.h"
#include "client/payment/pages/top_up_page.h"
#include "client/payment/sale/item_sales.h"
#include "client/platform/message_boxes.h"
#include "client/shell/main/quick_topup.h"
#include "common/money.h"
#include "common/text.h"
#include "tessin/tessin.h"
#include "ui_TBillPage.h"
#include "ui_TTopUpPage.h"

namespace marlo {
namespace {

// The look-up kind this page passes to LookupCustomer. It takes the same argument place as the 0
// and 1 the top-up page uses.
constexpr int kAccountLookup = 3;

}  // namespace

TBillPage::TBillPage(TAddPayForm& frame, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TBillPage>()), frame_(frame) {
  ui_->setupUi(this);
  // The key helper is parented to the page, so its properties and event filter live as long as the
  // page does.
  auto* keys = new PageKeys(this);
  keys->enterMovesTo(ui_->edtPayAccount, ui_->edtMQFJE);
  keys->enterPresses(ui_->edtMQFJE, ui_->btnMQF);
  keys->zeroEmptiedOnEntry(ui_->edtMQFJE);
  connect(ui_->cmbJFXM, &QComboBox::currentIndexChanged, this, [this](int index) {
    // An index with no catalog item behind it, such as -1 after the list is cleared, empties the
    // description instead of leaving the previous item's text.
    const std::optional<TMainID> item = CatalogItemOf(*ui_->cmbJFXM, index);
    ui_->moOtherBZ->setPlainText(item ? item->Memo : QString());
  });
  connect(ui_->cmbJFXM, &QComboBox::activated, ui_->edtPayAccount, [this] { ui_->edtPayAccount->setFocus(); });
  connect(ui_->edtMQFJE, &QLineEdit::editingFinished, this,
          [this] { ui_->edtMQFJE->setText(GroupedWholeNumber(ui_->edtMQFJE->text())); });
  connect(ui_->btnMQF, &QPushButton::clicked, this, &TBillPage::btnMQFClick);
  connect(ui_->btnFindDF, &QPushButton::clicked, this, &TBillPage::btnFindDFClick);
}

TBillPage::~TBillPage() = default;

void TBillPage::btnMQFClick() {
  // The check step fills these, and confirm and submit read them. Every lambda captures by
  // reference, so all of them must run inside RunSale before this method returns.
  std::optional<TMainID> item;
  Money amount;
  // Each typed text is paired with its field's caption, and UnreadableText receives that pair.
  const TypedText account{ui_->edtPayAccount->text(), QStringLiteral("缴费账号")};
  const TypedText wish{ui_->edtCusYQ->text(), QStringLiteral("顾客要求")};
  SaleSteps steps;
  steps.member = SaleMember::BillItem;
  steps.firstInput = ui_->edtPayAccount;
  steps.lock = ui_->btnMQF;
  // Checks run in this order: item, amount, readable texts. The first failure returns its message
  // and the control that should take the focus.
  steps.check = [&]() -> std::optional<SaleRefusal> {
    item = CatalogItemOf(*ui_->cmbJFXM, ui_->cmbJFXM->currentIndex());
    if (!item) return SaleRefusal{QStringLiteral("请选择缴费项目！"), {}, ui_->cmbJFXM};
    // Whole yuan only; what reads as no whole number counts as no amount.
    if (const std::optional<QString> refusal =
            CheckWholeAmount(ui_->edtMQFJE->text(), QStringLiteral("请输入缴费金额！"), TooLargeText(), &amount))
      return SaleRefusal{*refusal, {}, ui_->edtMQFJE};
    if (const std::optional<QString> unreadable = UnreadableText({account, wish}))
      return SaleRefusal{*unreadable, {}, UnreadableText({account}) ? ui_->edtPayAccount : ui_->edtCusYQ};
    return std::nullopt;
  };
  steps.confirm = [&] {
    return ConfirmSale(SaleMember::BillItem, QStringLiteral("缴费账号："), ui_->edtPayAccount->text(), amount,
                       QStringLiteral("充 值 金 额："), QStringLiteral("元"), QString(), &frame_);
  };
  // submit dereferences item without testing it, so it relies on the check step having found one.
  // If BuildItemSaleRequest refuses, the sale ends with its unreadable-text message and nothing is
  // sent.
  steps.submit = [&](const SaleCredentials& credentials) {
    ItemSaleFields fields;
    fields.accountId = State().AccountID;
    fields.target = account;
    fields.amount = amount;
    fields.itemId = item->MainID;
    fields.detail2 = wish;
    // Zero-initialised here, then filled by AddMQF through the lambda that SendSale calls.
    AddMQFReply got{};
    QString unreadable;
    const std::optional<AddMQFRequest> request = BuildItemSaleRequest(fields, credentials, &unreadable);
    if (!request) return RefusedSale(unreadable);
    // The command code comes from the bill item's call row and is captured by value into the
    // sending lambda.
    const int code = CallRowOf(SaleMember::BillItem).commandCode;
    const int rc = SendSale(SaleMember::BillItem, *request, amount, &got,
                            [&request, code](AddMQFReply* reply) { return AddMQF(*request, reply, code); });
    return SaleReplyOf(rc, got);
  };
  // Only the typed boxes are emptied after a sale. The chosen item stays selected for the next
  // payment.
  steps.succeeded = [this](const SaleReply&) {
    ui_->edtPayAccount->clear();
    ui_->edtMQFJE->clear();
    ui_->edtCusYQ->clear();
  };
  RunSale(frame_, steps);
}

void TBillPage::btnFindDFClick() {
  // Without query permission, nothing is looked up and both find buttons keep their state.
  if (!State().CanQueryCustomer) {
    ui::InfoBox(QStringLiteral("无查询权限"), QString(), &frame_);
    return;
  }
  // When no item is chosen, an empty name goes with the look-up.
  const std::optional<TMainID> item = CatalogItemOf(*ui_->cmbJFXM, ui_->cmbJFXM->currentIndex());
  // The group is hidden until a look-up is made: its answer shows there.
  ui_->GroupBox7->show();
  ui_->labDFInfo->setText(QStringLiteral("正在查询，请稍后......"));
  // Both find buttons stay disabled until ShowAccountCustomer runs with the answer.
  ui_->btnFindDF->setEnabled(false);
  frame_.topUpPage()->form().btnFind->setEnabled(false);
  if (TGetCusInfo* lookup = State().workers.getCusInfo)
    lookup->LookupCustomer(ui_->edtPayAccount->text().trimmed().toStdString(), kAccountLookup,
                           item ? item->Name.toStdString() : std::string(), kCustomerLookupCode,
                           {this, [this](QString account, QString name, int, int32_t balance, QString) {
                              ShowAccountCustomer(account, name, balance);
                            }});
}

void TBillPage::ShowAccountCustomer(const QString& account, const QString& name, int32_t balanceFen) {
  // The top-up page's button is re-enabled too, because btnFindDFClick disabled it.
  ui_->btnFindDF->setEnabled(true);
  frame_.topUpPage()->form().btnFind->setEnabled(true);
  // Three lines: a label breaks at "\n" only.
  ui_->labDFInfo->setText(QStringLiteral("账 号：") + account + QLatin1Char('\n') + QStringLiteral("姓 名：") +
                          name.trimmed() + QLatin1Char('\n') + QStringLiteral("余 额：") +
                          QString::fromStdString(FormatYuan(Money::FromFen(balanceFen))));
}

}  // namespace marlo
