/*
 * Runs the data-service page. Choosing an operator reloads that operator's active business types
 * from tSJYELX. Hovering the price label shows the chosen type's unit. btnYWBLClick sends the
 * order through RunSale with a check step and a submit step but no confirm step of its own. An
 * operator's id is its combo index plus one, both in the type query and in the order. The check
 * fills the chosen type that submit reads, and submit empties the number and password on every way
 * out.
 */
#include "client/payment/pages/business_page.h"

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "client/payment/add_pay_form.h"
#include "client/payment/catalogs/catalog_items.h"
#include "client/payment/sale/item_sales.h"
#include "client/platform/message_boxes.h"
#include "common/text.h"
#include "tessin/tessin.h"
#include "ui_TDataServicePage.h"

namespace marlo {
namespace {

// The code passed to OpenAndExec with the business-type query.
constexpr int kQueryCode = 177;
// The price label's resting text, put back when the pointer leaves the label.
const QString kLook = QStringLiteral("查看");

}  // namespace

TDataServicePage::TDataServicePage(TAddPayForm& frame, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TDataServicePage>()), frame_(frame) {
  ui_->setupUi(this);
  // No operator is chosen at start, so the type list stays empty until one is picked. The
  // effect-date list starts on its first entry.
  ui_->cmbYWYYS->setCurrentIndex(-1);
  ui_->cmbSXRQ->setCurrentIndex(0);
  // The filter lets eventFilter swap the price label's text on hover.
  ui_->labYWJG->installEventFilter(this);
  connect(ui_->cmbYWYYS, &QComboBox::currentIndexChanged, this, &TDataServicePage::cmbYWYYSChange);
  connect(ui_->cmbAZLX, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The description is emptied first, so an index with no type behind it leaves it empty.
    ui_->moYWLX->clear();
    if (const std::optional<TMainID> type = CatalogItemOf(*ui_->cmbAZLX, index)) ui_->moYWLX->setPlainText(type->Memo);
  });
  connect(ui_->btnYWBL, &QPushButton::clicked, this, &TDataServicePage::btnYWBLClick);
}

TDataServicePage::~TDataServicePage() = default;

void TDataServicePage::cmbYWYYSChange(int index) {
  // The type list is cleared before any early return. With no operator or no data module, the list
  // stays empty.
  ui_->cmbAZLX->clear();
  TdmPubData* module = dmPubData();
  if (index < 0 || module == nullptr) return;
  // The operator id is the combo index plus one: index 0 queries tYYS_MainID=1, index 2 queries
  // tYYS_MainID=3.
  const std::string sql = "select * from tSJYELX where IsActive=" + State().Dialect.trueLit +
                          " and tYYS_MainID=" + std::to_string(index + 1);
  // A failed or inactive query leaves the type list empty.
  if (OpenAndExec(&module->adqPub, kQueryCode, sql.c_str()) != 0 || !module->adqPub.active()) return;
  FillCatalogList(*ui_->cmbAZLX, BusinessTypes(module->adqPub));
}

bool TDataServicePage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->labYWJG) {
    // Enter and MouseMove both show the price. With no type chosen, the label keeps whatever text
    // it has.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
      if (const std::optional<TMainID> type = CatalogItemOf(*ui_->cmbAZLX, ui_->cmbAZLX->currentIndex()))
        ui_->labYWJG->setText(QStringLiteral("价格：") + type->Unit);
    } else if (event->type() == QEvent::Leave) {
      ui_->labYWJG->setText(kLook);
    }
  }
  // The label's events are only watched, never consumed.
  return QWidget::eventFilter(watched, event);
}

void TDataServicePage::btnYWBLClick() {
  std::optional<TMainID> type;
  const TypedText number{ui_->edtYWTel->text(), QStringLiteral("手机号码")};
  const TypedText password{ui_->edtYWPW->text(), QStringLiteral("服务密码或证件号")};
  SaleSteps steps;
  steps.member = SaleMember::Business;
  steps.firstInput = ui_->edtYWTel;
  steps.lock = ui_->btnYWBL;
  // Blank here means empty after trimming. The checks run in this order: number, password, type,
  // operator, then readability of the number and of the password.
  steps.check = [&]() -> std::optional<SaleRefusal> {
    if (ui_->edtYWTel->text().trimmed().isEmpty()) return SaleRefusal{QStringLiteral("请输入业务号码"), {}, ui_->edtYWTel};
    if (ui_->edtYWPW->text().trimmed().isEmpty())
      return SaleRefusal{QStringLiteral("请输入服务密码或证件号"), {}, ui_->edtYWPW};
    type = CatalogItemOf(*ui_->cmbAZLX, ui_->cmbAZLX->currentIndex());
    if (!type) return SaleRefusal{QStringLiteral("请选择业务类型"), {}, ui_->cmbAZLX};
    if (ui_->cmbYWYYS->currentIndex() < 0) return SaleRefusal{QStringLiteral("请输入运营商"), {}, ui_->cmbYWYYS};
    if (const std::optional<QString> unreadable = UnreadableText({number}))
      return SaleRefusal{*unreadable, {}, ui_->edtYWTel};
    if (const std::optional<QString> unreadable = UnreadableText({password}))
      return SaleRefusal{*unreadable, {}, ui_->edtYWPW};
    return std::nullopt;
  };
  // The confirmation is the question of the sale's row.
  steps.submit = [&](const SaleCredentials& credentials) {
    // The number and password are typed anew after every order, whatever
    // its result, also when the call throws.
    struct Emptied {
      // A reference to the page's form; the destructor empties its number and password boxes when
      // submit's scope ends.
      Ui::TDataServicePage& ui;
      ~Emptied() {
        ui.edtYWTel->clear();
        ui.edtYWPW->clear();
      }
    } emptied{*ui_};
    ItemSaleFields fields;
    // The same index-plus-one id that cmbYWYYSChange queries with.
    fields.operatorId = ui_->cmbYWYYS->currentIndex() + 1;
    fields.accountId = State().AccountID;
    fields.target = number;
    fields.detail1 = password;
    // The type's and the effect date's combo texts go as detail texts, each with its caption.
    fields.detail2 = {ui_->cmbAZLX->currentText(), QStringLiteral("业务类型")};
    fields.detail3 = {ui_->cmbSXRQ->currentText(), QStringLiteral("生效/取消")};
    fields.itemId = type->MainID;
    AddMQFReply got{};
    QString unreadable;
    const std::optional<AddMQFRequest> request = BuildItemSaleRequest(fields, credentials, &unreadable);
    if (!request) return RefusedSale(unreadable);
    // The order's price is the server's (the type's text only shows it): nothing is journaled as its amount.
    const int code = CallRowOf(SaleMember::Business).commandCode;
    // A zero amount is passed to SendSale for this order.
    const int rc = SendSale(SaleMember::Business, *request, Money(), &got,
                            [&request, code](AddMQFReply* reply) { return AddMQF(*request, reply, code); });
    return SaleReplyOf(rc, got);
  };
  RunSale(frame_, steps);
}

}  // namespace marlo
