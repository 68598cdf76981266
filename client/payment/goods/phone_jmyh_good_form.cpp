/*
 * A window that searches the agent's own goods and the public goods of other holders, shows them
 * in a grid, exports the grid and sells from the chosen row. The search builds its statement from
 * the filter boxes through GoodsStatement and converts it to GBK. It then fills adqPhoneMan while
 * the grid is detached. A purchase hands RunSale a set of steps: the quantity dialog, the request
 * sent with the sale sequence, and LowerStock on the sold row. requestRunning_ is the shared flag
 * that keeps a search or a purchase from starting while a request is under way.
 */
#include "client/payment/goods/phone_jmyh_good_form.h"

#include <QDialog>

#include "client/core/state/client_state.h"
#include "client/payment/goods/good_sail_form.h"
#include "client/payment/goods/goods_query.h"
#include "client/payment/sale/item_sales.h"
#include "client/platform/busy_panel.h"
#include "client/platform/busy_scope.h"
#include "client/platform/grid/grid_columns.h"
#include "client/platform/message_boxes.h"
#include "common/gbk.h"
#include "tessin/tessin.h"
#include "ui_TPhoneJMYH_GoodForm.h"

namespace marlo {
namespace {

constexpr int kQueryCode = 177;

}  // namespace

std::vector<GridColumn> GoodsGridColumns() {
  using namespace columns;
  GridColumn stock = Col("Num", "库存");
  stock.alignment = Qt::AlignRight | Qt::AlignVCenter;
  return {Col("YYZH", "分销商编号"),   Col("XM", "分销商姓名"),       Col("GoodType", "商品类型"),
          Col("GoodNo", "编号"),       Col("GoodName", "产品名称"),   Col("GoodPP", "品牌"),
          Col("GoodGG", "规格/型号"),  Col("GoodPJ", "配置"),         Col("GoodColor", "颜色"),
          Hidden(Col("GoodUnit", "单位")), stock,                      Hidden(Col("GoodBXNX", "保修年限")),
          Hidden(Col("GoodBZQ", "保 质 期")), columns::Money("GoodHY", "会 员 价"), columns::Money("GoodSail", "销 售 价"),
          columns::Money("KCMoney", "库存金额"), Hidden(columns::Money("GoodDB", "调 拨 价")),
          Hidden(columns::Money("GoodPF", "批发价")),
          Col("GoodBZ", "备注")};
}

TPhoneJMYH_GoodForm::TPhoneJMYH_GoodForm(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TPhoneJMYH_GoodForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("TPhoneJMYH_GoodForm"));
  // "-" is item 0 and counts as no type chosen, since the search tests currentIndex() > 0. Its
  // value is never used.
  const std::pair<const char*, const char*> types[] = {{"-", "0"}, {"手机", "0"}, {"其他商品", "1"}};
  for (const auto& [text, value] : types) ui_->cmbGoodType->addItem(QString::fromUtf8(text), QString::fromUtf8(value));
  // The grid is a child of GroupBox2 and shows adqPhoneMan.
  dbgJFRecord = new TDataGrid(ui_->GroupBox2);
  dbgJFRecord->setObjectName(QStringLiteral("dbgJFRecord"));
  dbgJFRecord->setColumns(GoodsGridColumns());
  dbgJFRecord->setDataSet(&adqPhoneMan);
  ui_->layResult->addWidget(dbgJFRecord);
  Panel1 = new TBusyPanel(this);
  chooseExportFile_ = SaveDialogChooser(this);

  connect(ui_->tbtnSel, &QToolButton::clicked, this, &TPhoneJMYH_GoodForm::tbtnSelClick);
  connect(ui_->ToolButton7, &QToolButton::clicked, this, &TPhoneJMYH_GoodForm::ToolButton7Click);
  connect(ui_->ToolButton3, &QToolButton::clicked, this, &TPhoneJMYH_GoodForm::ToolButton3Click);
  connect(ui_->tbtnClose, &QToolButton::clicked, this, &QWidget::close);
  connect(dbgJFRecord, &TDataGrid::titleClicked, this, [this](int column) { SortGridByColumn(*dbgJFRecord, column); });
}

// Detaches the grid so it holds no pointer to adqPhoneMan while the form is torn down. The child
// grid itself is destroyed only after this body runs.
TPhoneJMYH_GoodForm::~TPhoneJMYH_GoodForm() { dbgJFRecord->setDataSet(nullptr); }

void TPhoneJMYH_GoodForm::tbtnSelClick() {
  // No second search starts while a request holds requestRunning_.
  if (requestRunning_) return;
  GoodsFilter filter;
  filter.goodNo = ui_->edtGoodNo->text();
  filter.goodName = ui_->edtGoodName->text();
  filter.brand = ui_->cmbPJ->currentText();
  filter.model = ui_->cmbGG->currentText();
  filter.typeChosen = ui_->cmbGoodType->currentIndex() > 0;
  filter.typeValue = ui_->cmbGoodType->currentData().toString();
  const std::optional<std::string> sql =
      ToGbk(GoodsStatement(filter, State().Dialect.trueLit, State().AccountID));
  // A text without a GBK form cannot be searched for: the rows shown stay.
  if (!sql) {
    ui::InfoBox(QStringLiteral("查询条件含有无法识别的字符！"), QString(), this);
    return;
  }
  // Closing inside a request would free the rows the library is filling.
  const BusyScope request(requestRunning_, {ui_->tbtnSel, ui_->tbtnClose}, this);
  // The grid is detached while OpenAndExec refills the rows, then attached again so it shows the
  // new rows at once.
  dbgJFRecord->setDataSet(nullptr);
  OpenAndExec(&adqPhoneMan, kQueryCode, sql->c_str());
  dbgJFRecord->setDataSet(&adqPhoneMan);
}

void TPhoneJMYH_GoodForm::ToolButton7Click() {
  if (requestRunning_ || !adqPhoneMan.active() || adqPhoneMan.isEmpty()) return;
  const QModelIndex current = dbgJFRecord->currentIndex();
  // Uses the grid's current row when there is one. Otherwise it uses the data set's record number,
  // clamped to 0 when there is none.
  const int row = current.isValid() ? current.row() : std::max(adqPhoneMan.recNo(), 0);
  adqPhoneMan.moveTo(row);
  const auto text = [this](const char* field) { return QString::fromStdString(adqPhoneMan.asString(field)); };
  GoodsPurchase purchase;
  purchase.goodsId = static_cast<int32_t>(adqPhoneMan.asInt("MainID"));
  purchase.accountId = State().AccountID;
  purchase.name = text("GoodName");
  purchase.holderId = static_cast<int32_t>(adqPhoneMan.asInt("tJMYH_MainID"));
  const QString goodNo = text("GoodNo");
  const QString model = text("GoodGG");
  Money amount;  // what the purchase costs, journaled with it

  SaleSteps steps;
  steps.member = SaleMember::Goods;
  steps.lock = ui_->ToolButton7;
  // The dialog's quantity is read even when the dialog is cancelled. The amount is worked out only
  // on confirmation, and a row without a member price gives zero.
  steps.confirm = [&] {
    TGoodSailForm dialog(goodNo, purchase.name, model, this);
    PaymentConfirmation confirmation;
    confirmation.confirmed = dialog.exec() == QDialog::Accepted;
    purchase.quantityX100 = dialog.quantityX100();
    if (confirmation.confirmed) amount = PurchaseAmount(adqPhoneMan, purchase.quantityX100).value_or(Money());
    return confirmation;
  };
  steps.submit = [&](const SaleCredentials& credentials) {
    AddMQFReply got{};
    // Holding requestRunning_ while sending stops a search from replacing the rows during the
    // request.
    const BusyScope running(requestRunning_);
    QString unreadable;
    std::optional<AddMQFRequest> request = BuildGoodsRequest(purchase, &unreadable);
    if (!request) return RefusedSale(unreadable);
    request->saleSeq = credentials.saleSeq;  // so that a lost reply can be looked up
    const int code = CallRowOf(SaleMember::Goods).commandCode;
    const int rc = SendSale(SaleMember::Goods, *request, amount, &got,
                            [&request, code](AddMQFReply* reply) { return AddMQF(*request, reply, code); });
    return SaleReplyOf(rc, got);
  };
  // Lowers the stock of the row remembered at the start, whatever row is current afterwards.
  steps.succeeded = [&](const SaleReply&) { LowerStock(adqPhoneMan, row, purchase.quantityX100); };
  RunSale(*this, steps);
}

void TPhoneJMYH_GoodForm::ToolButton3Click() {
  // Exports the grid's rows under the given caption, using the file chooser made in the
  // constructor.
  ExportGrid(*dbgJFRecord, chooseExportFile_, QStringLiteral("分销商库存信息"));
}

void TPhoneJMYH_GoodForm::showBusy(const QString& text) { Panel1->showText(text); }

void TPhoneJMYH_GoodForm::hideBusy() { Panel1->hide(); }

}  // namespace marlo
