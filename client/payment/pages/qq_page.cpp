/*
 * Runs the QQ page. A service change shows the service's description, unit and unit price, and
 * empties both boxes. btnQQFindClick asks the customer worker for the account's nickname and
 * passes it to the payment window. btnQQClick sells the service through RunSale. Its check fills
 * the service and units that the later steps read, and the amount handed to SendSale is the unit
 * price times the typed count.
 */
#include "client/payment/pages/qq_page.h"

#include "client/core/state/client_state.h"
#include "client/core/workers/get_cus_info.h"
#include "client/payment/add_pay_form.h"
#include "client/payment/catalogs/catalog_items.h"
#include "client/payment/pages/page_keys.h"
#include "client/payment/sale/item_sales.h"
#include "common/text.h"
#include "tessin/tessin.h"
#include "ui_TQQPage.h"

namespace marlo {

TQQPage::TQQPage(TAddPayForm& frame, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TQQPage>()), frame_(frame) {
  ui_->setupUi(this);
  auto* keys = new PageKeys(this);
  keys->enterMovesTo(ui_->edtQQAccount, ui_->edtQQNum);
  keys->enterPresses(ui_->edtQQNum, ui_->btnQQ);
  keys->zeroEmptiedOnEntry(ui_->edtQQNum);
  connect(ui_->cmbQQ, &QComboBox::currentIndexChanged, this, &TQQPage::cmbQQChange);
  connect(ui_->cmbQQ, &QComboBox::activated, ui_->edtQQAccount, [this] { ui_->edtQQAccount->setFocus(); });
  // The price label is shown only while the box is ticked.
  connect(ui_->ckbPrice, &QCheckBox::toggled, ui_->labPrice, &QLabel::setVisible);
  connect(ui_->btnQQ, &QPushButton::clicked, this, &TQQPage::btnQQClick);
  connect(ui_->btnQQFind, &QPushButton::clicked, this, &TQQPage::btnQQFindClick);
}

TQQPage::~TQQPage() = default;

void TQQPage::cmbQQChange(int index) {
  // When no service is chosen, a default TMainID fills the description, the unit and the price.
  const TMainID service = CatalogItemOf(*ui_->cmbQQ, index).value_or(TMainID{});
  ui_->moQQ->setPlainText(service.Memo);
  ui_->labUnit->setText(service.Unit);
  ui_->labPrice->setText(QString::fromStdString(FormatYuan(Money::FromFen(service.Price))) + QLatin1Char('/') +
                         service.Unit);
  ui_->edtQQNum->clear();
  ui_->edtQQAccount->clear();
}

void TQQPage::btnQQFindClick() {
  const QString account = ui_->edtQQAccount->text().trimmed();
  // A disabled button means a look-up is already running, and a blank account is never sent.
  if (!ui_->btnQQFind->isEnabled() || account.isEmpty()) return;
  ui_->btnQQFind->setEnabled(false);
  ui_->edtqq->clear();
  if (TGetCusInfo* lookup = State().workers.getCusInfo)
    lookup->LookupCustomer(account.toStdString(), kCusInfoQqNickname, {}, 0,
                           {this, [this](QString, QString name, int, int32_t, QString) { frame_.ShowQqNickname(name); }});
}

void TQQPage::btnQQClick() {
  std::optional<TMainID> service;
  Money units;  // as the request carries them: units × 100
  const TypedText account{ui_->edtQQAccount->text(), QStringLiteral("QQ账号")};
  SaleSteps steps;
  steps.member = SaleMember::QQService;
  steps.firstInput = ui_->edtQQAccount;
  steps.lock = ui_->btnQQ;
  steps.check = [&]() -> std::optional<SaleRefusal> {
    service = CatalogItemOf(*ui_->cmbQQ, ui_->cmbQQ->currentIndex());
    if (!service) return SaleRefusal{QStringLiteral("请选择Q Q业务！"), {}, ui_->cmbQQ};
    // Spaces pass here; the request carries the trimmed account.
    if (ui_->edtQQAccount->text().isEmpty()) return SaleRefusal{QStringLiteral("请输入QQ账号！"), {}, ui_->edtQQAccount};
    // The count must be a whole number. One message covers an empty box and another covers a count
    // that is too large.
    if (const std::optional<QString> refusal = CheckWholeAmount(
            ui_->edtQQNum->text(), QStringLiteral("请输入购买数量！"), QStringLiteral("购买数量超出范围！"), &units))
      return SaleRefusal{*refusal, {}, ui_->edtQQNum};
    if (const std::optional<QString> unreadable = UnreadableText({account}))
      return SaleRefusal{*unreadable, {}, ui_->edtQQAccount};
    return std::nullopt;
  };
  steps.confirm = [&] {
    // The confirmation shows the count with the service's unit label.
    return ConfirmSale(SaleMember::QQService, QStringLiteral("Q  Q账号："), ui_->edtQQAccount->text(), units,
                       QStringLiteral("交 易 数 量："), ui_->labUnit->text(), QString(), &frame_);
  };
  steps.submit = [&](const SaleCredentials& credentials) {
    ItemSaleFields fields;
    fields.accountId = State().AccountID;
    fields.target = account;
    fields.amount = units;
    fields.itemId = service->MainID;
    AddMQFReply got{};
    QString unreadable;
    const std::optional<AddMQFRequest> request = BuildItemSaleRequest(fields, credentials, &unreadable);
    if (!request) return RefusedSale(unreadable);
    // What the sale costs: the member price of each unit.
    const Money cost = Money::FromFen(service->Price) * *WholeNumber(ui_->edtQQNum->text());
    const int code = CallRowOf(SaleMember::QQService).commandCode;
    const int rc = SendSale(SaleMember::QQService, *request, cost, &got,
                            [&request, code](AddMQFReply* reply) { return AddMQF(*request, reply, code); });
    return SaleReplyOf(rc, got);
  };
  // Only the account and the count are cleared after a sale. The service stays chosen.
  steps.succeeded = [this](const SaleReply&) {
    ui_->edtQQAccount->clear();
    ui_->edtQQNum->clear();
  };
  RunSale(frame_, steps);
}

}  // namespace marlo
