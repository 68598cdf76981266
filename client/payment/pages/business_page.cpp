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

constexpr int kBusinessCode = 18;
constexpr int kQueryCode = 177;
const QString kLook = QStringLiteral("查看");

}  // namespace

TDataServicePage::TDataServicePage(TAddPayForm& frame, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TDataServicePage>()), frame_(frame) {
  ui_->setupUi(this);
  ui_->cmbYWYYS->setCurrentIndex(-1);
  ui_->cmbSXRQ->setCurrentIndex(0);
  ui_->labYWJG->installEventFilter(this);
  connect(ui_->cmbYWYYS, &QComboBox::currentIndexChanged, this, &TDataServicePage::cmbYWYYSChange);
  connect(ui_->cmbAZLX, &QComboBox::currentIndexChanged, this, [this](int index) {
    ui_->moYWLX->clear();
    if (const std::optional<TMainID> type = CatalogItemOf(*ui_->cmbAZLX, index)) ui_->moYWLX->setPlainText(type->Memo);
  });
  connect(ui_->btnYWBL, &QPushButton::clicked, this, &TDataServicePage::btnYWBLClick);
}

TDataServicePage::~TDataServicePage() = default;

void TDataServicePage::cmbYWYYSChange(int index) {
  ui_->cmbAZLX->clear();
  TdmPubData* module = dmPubData();
  if (index < 0 || module == nullptr) return;
  const std::string sql = "select * from tSJYELX where IsActive=" + State().Dialect.trueLit +
                          " and tYYS_MainID=" + std::to_string(index + 1);
  if (OpenAndExec(&module->adqPub, kQueryCode, sql.c_str()) != 0 || !module->adqPub.active()) return;
  FillCatalogList(*ui_->cmbAZLX, BusinessTypes(module->adqPub));
}

bool TDataServicePage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->labYWJG) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
      if (const std::optional<TMainID> type = CatalogItemOf(*ui_->cmbAZLX, ui_->cmbAZLX->currentIndex()))
        ui_->labYWJG->setText(QStringLiteral("价格：") + type->Unit);
    } else if (event->type() == QEvent::Leave) {
      ui_->labYWJG->setText(kLook);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TDataServicePage::btnYWBLClick() {
  std::optional<TMainID> type;
  SaleSteps steps;
  steps.member = SaleMember::Business;
  steps.firstInput = ui_->edtYWTel;
  steps.lock = ui_->btnYWBL;
  steps.check = [&]() -> std::optional<SaleRefusal> {
    if (ui_->edtYWTel->text().trimmed().isEmpty()) return SaleRefusal{QStringLiteral("请输入业务号码"), {}, ui_->edtYWTel};
    if (ui_->edtYWPW->text().trimmed().isEmpty())
      return SaleRefusal{QStringLiteral("请输入服务密码或证件号"), {}, ui_->edtYWPW};
    type = CatalogItemOf(*ui_->cmbAZLX, ui_->cmbAZLX->currentIndex());
    if (!type) return SaleRefusal{QStringLiteral("请选择业务类型"), {}, ui_->cmbAZLX};
    if (ui_->cmbYWYYS->currentIndex() < 0) return SaleRefusal{QStringLiteral("请输入运营商"), {}, ui_->cmbYWYYS};
    return std::nullopt;
  };
  steps.confirm = [this] {
    return PaymentConfirmation{ui::AskYesNo(QStringLiteral("是否提交此单？"), false, QString(), &frame_), {}, false, {}};
  };
  steps.submit = [&](const SaleCredentials& credentials) {
    // The number and password are typed anew after every order, whatever
    // its result, also when the call throws.
    struct Emptied {
      Ui::TDataServicePage& ui;
      ~Emptied() {
        ui.edtYWTel->clear();
        ui.edtYWPW->clear();
      }
    } emptied{*ui_};
    ItemSaleFields fields;
    fields.operatorId = ui_->cmbYWYYS->currentIndex() + 1;
    fields.accountId = State().AccountID;
    fields.target = ui_->edtYWTel->text();
    fields.detail1 = ui_->edtYWPW->text();
    fields.detail2 = ui_->cmbAZLX->currentText();
    fields.detail3 = ui_->cmbSXRQ->currentText();
    fields.itemId = type->MainID;
    AddMQFReply got{};
    const AddMQFRequest request = BuildItemSaleRequest(fields, credentials);
    const int rc = SendSale(SaleMember::Business, request, &got,
                            [&request](AddMQFReply* reply) { return AddMQF(request, reply, kBusinessCode); });
    return SaleReplyOf(rc, got);
  };
  RunSale(frame_, steps);
}

}  // namespace marlo
