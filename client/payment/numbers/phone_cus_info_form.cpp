/*
 * Customer dialog for a number card, filled from the chosen row and the operator's plans. OK
 * checks for a plan, a SIM number and GBK-readable texts, then asks for confirmation. After
 * acceptance the caller reads the boxes through ui() and the plan through plan().
 */
#include "client/payment/numbers/phone_cus_info_form.h"

#include "client/core/text/wire_text.h"
#include "client/platform/message_boxes.h"
#include "ui_TPhoneCusInfoForm.h"

namespace marlo {

TPhoneCusInfoForm::TPhoneCusInfoForm(const NumberCardOffer& offer, const DataSet& plans, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TPhoneCusInfoForm>()) {
  ui_->setupUi(this);
  ui_->edtPhoneNum->setText(offer.number);
  ui_->edtSIM->setText(offer.sim);
  // A SIM number from the row locks the box; an empty one lets the operator type it.
  ui_->edtSIM->setReadOnly(!offer.sim.isEmpty());
  FillCatalogList(*ui_->cmbTC, Plans(plans, offer.operatorId));
  // The row's plan is selected by its text. If the text is not in the list, findText gives -1 and
  // nothing is selected.
  ui_->cmbTC->setCurrentIndex(offer.plan.isEmpty() ? -1 : ui_->cmbTC->findText(offer.plan));
  // The plan list is editable only when no plan is already selected, so a plan taken from the row
  // stays fixed.
  ui_->cmbTC->setEnabled(ui_->cmbTC->currentIndex() < 0);
  connect(ui_->BitBtn1, &QPushButton::clicked, this, &TPhoneCusInfoForm::BitBtn1Click);
  connect(ui_->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TPhoneCusInfoForm::~TPhoneCusInfoForm() = default;

// Empty when the combo has no current item.
std::optional<TMainID> TPhoneCusInfoForm::plan() const { return CatalogItemOf(*ui_->cmbTC, ui_->cmbTC->currentIndex()); }

void TPhoneCusInfoForm::BitBtn1Click() {
  // No selected plan, whether locked or chosen, means no purchase.
  if (!plan()) {
    ui::InfoBox(QStringLiteral("请选择套餐"), QString(), this);
    ui_->cmbTC->setFocus();
    return;
  }
  if (ui_->edtSIM->text().trimmed().isEmpty()) {
    ui::InfoBox(QStringLiteral("请输入SIM 卡号"), QString(), this);
    ui_->edtSIM->setFocus();
    return;
  }
  // Every text goes into the request: one GBK cannot hold is refused here,
  // before the question.
  const std::pair<QLineEdit*, const char*> typed[] = {
      {ui_->edtPhoneNum, "手机号码"}, {ui_->edtSIM, "SIM卡号"},   {ui_->edtCusName, "客户姓名"}, {ui_->edtZJH, "身份证号"},
      {ui_->edtAdress, "联系地址"},   {ui_->edtLXTel, "联系电话"}, {ui_->edtBZ, "备注"}};
  // Each box is checked on its own so that focus goes to the first one, in this array's order,
  // that GBK cannot hold.
  for (const auto& [box, name] : typed)
    if (const std::optional<QString> unreadable = UnreadableText({{box->text(), QString::fromUtf8(name)}})) {
      ui::InfoBox(*unreadable, QString(), this);
      box->setFocus();
      return;
    }
  // Only a yes accepts; any other answer leaves the dialog open.
  if (ui::AskYesNo(QStringLiteral("是否要购买此张号码卡？"), false, QString(), this)) accept();
}

}  // namespace marlo
