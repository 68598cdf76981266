/*
 * Shows the list's current row in a dialog: line edits, a store-type combo and check boxes. The
 * dialog checks and builds an add or change request, sends it, and after a successful change
 * writes what was sent back into the row. The constructor builds the controls from kBoxes and then
 * calls load to fill them from row_. OK runs fields, then CheckSubFields, then BuildSubRequest,
 * then a confirmation, then AddFXS or UpdateFXS. row_ is the caller's DataSet held by reference,
 * so the dialog must not outlive it.
 */
#include "client/records/subdist/add_jmyh_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/core/state/client_state.h"
#include "client/platform/busy_scope.h"
#include "client/platform/message_boxes.h"
#include "client/records/dialog_parts.h"
#include "common/dataset.h"
#include "tessin/tessin.h"

namespace marlo {

namespace {

// The text boxes: control, label, the row's field, the request field's width.
struct TextBox {
  const char* name;
  const char* label;
  const char* field;
  int width;
};

// This one table drives building, loading and storing the boxes, and its order is the order of the
// form's rows. edit() finds the boxes by these names, so each name must be unique.
const TextBox kBoxes[] = {
    {"edtAccount", "分销商帐号：", "YYZH", 20}, {"edtPW", "分销商密码：", "PW", 12},
    {"edtXM", "联系人：", "XM", 20},           {"edtLXDH", "联系电话：", "LXDH", 20},
    {"edtDZ", "地址：", "DZ", 50},             {"edtDiscount", "返    点：", "Discount", 10},
    {"edtCliSnStr", "客户端校验码：", "CliSnStr", 40}, {"edtIdentNo", "身 份 证：", "IdentNo", 50},
    {"edtFRDB", "法人代表：", "FRDB", 30},     {"edtGSZCH", "工商注册号：", "GSZCH", 60},
    {"edtWDWEB", "网店地址：", "WDWEB", 50},   {"edtQQNum", "QQ号：", "QQNum", 50},
    {"edtTBNum", "淘 宝 号：", "TBNum", 50},   {"edtMSNNum", "MSN号：", "MSNNum", 50},
    {"edtFXSWeb", "客户端首页：", "FXSWeb", 100},
};

QString Text(const DataSet& row, const char* field) {
  return row.isNull(field) ? QString() : QString::fromStdString(row.asString(field));
}

}  // namespace

TAddJMYHForm::TAddJMYHForm(DataSet& row, SubMode mode, QWidget* parent) : QDialog(parent), row_(row), mode_(mode) {
  setObjectName(QStringLiteral("TAddJMYHForm"));
  setWindowTitle(QStringLiteral("下级分销商"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("分销商信息"), this);
  auto* form = new QFormLayout(group);
  for (const TextBox& box : kBoxes) {
    auto* e = new QLineEdit(group);
    e->setObjectName(QLatin1String(box.name));
    // The request width becomes the box's typing limit; load raises it when the stored text is
    // longer.
    e->setMaxLength(box.width);
    if (QLatin1String(box.name) == QLatin1String("edtDiscount")) {
      auto* holder = new QHBoxLayout;
      holder->addWidget(e);
      holder->addWidget(new QLabel(QStringLiteral("%"), group));
      form->addRow(QString::fromUtf8(box.label), holder);
    } else {
      form->addRow(QString::fromUtf8(box.label), e);
    }
    // The combo is created inside the loop. load and fields rely on it, so edtWDWEB must stay in
    // kBoxes.
    if (QLatin1String(box.name) == QLatin1String("edtWDWEB")) {
      cmbDPLX = new QComboBox(group);
      cmbDPLX->setObjectName(QStringLiteral("cmbDPLX"));
      cmbDPLX->addItems({QStringLiteral("实体店"), QStringLiteral("网上店铺")});
      // rowCount() - 1 is the 网店地址 row that was just added. Inserting at that index places 店铺类型
      // directly above it.
      form->insertRow(form->rowCount() - 1, QStringLiteral("店铺类型："), cmbDPLX);
    }
  }
  edit("edtAccount")->setToolTip(QStringLiteral("如果修改了帐号，请重新设置密码"));
  edit("edtPW")->setEchoMode(QLineEdit::Password);
  ckbIsHaveFindCus = new QCheckBox(QStringLiteral("查询客户信息"), group);
  ckbIsHaveFindCus->setObjectName(QStringLiteral("ckbIsHaveFindCus"));
  ckbIsNeedCheckCli = new QCheckBox(QStringLiteral("校验客户端"), group);
  ckbIsNeedCheckCli->setObjectName(QStringLiteral("ckbIsNeedCheckCli"));
  // The hidden boxes still load from the row and are read by fields(), so their values reach the
  // request.
  ckbIsNeedCheckCli->hide();
  ckbIsActive = new QCheckBox(QStringLiteral("启用"), group);
  ckbIsActive->setObjectName(QStringLiteral("ckbIsActive"));
  ckbIsActive->hide();
  // Only this check box gets a form row; the other two are created but never placed.
  form->addRow(QString(), ckbIsHaveFindCus);
  layout->addWidget(group);

  const DialogButtons buttons =
      AddDialogButtons(this, layout, "BitBtn1", QStringLiteral("确  定"), "BitBtn2", QStringLiteral("取  消"));
  connect(buttons.ok, &QPushButton::clicked, this, &TAddJMYHForm::BitBtn1Click);
  connect(buttons.cancel, &QPushButton::clicked, this, &TAddJMYHForm::BitBtn2Click);
  // Loading must come last because it needs every control above.
  load();
}

// Returns null when no child has that name. Callers dereference the result, so they may pass only
// names from kBoxes.
QLineEdit* TAddJMYHForm::edit(const char* name) const { return findChild<QLineEdit*>(QLatin1String(name)); }

void TAddJMYHForm::load() {
  for (const TextBox& box : kBoxes) {
    QLineEdit* e = edit(box.name);
    const QString text = Text(row_, box.field);
    // The stored digest of the password is longer than a typed password.
    if (e->maxLength() < text.size()) e->setMaxLength(text.size());
    e->setText(text);
  }
  // Kept so that fields() can tell an untouched digest from a newly typed password.
  storedPassword_ = Text(row_, "PW");
  if (!row_.isNull("Discount"))
    edit("edtDiscount")->setText(QString::number(row_.asDouble("Discount"), 'g', 10));
  // The store type shows as the row holds it: none chosen when it has none,
  // and a type the list does not offer is offered for this row.
  const QString storeType = Text(row_, "DPLX");
  if (!storeType.isEmpty() && cmbDPLX->findText(storeType) < 0) cmbDPLX->addItem(storeType);
  // An empty store type finds no item and sets index -1, so nothing is chosen.
  cmbDPLX->setCurrentIndex(cmbDPLX->findText(storeType));
  // A null field leaves these two boxes unchecked, while IsActive below defaults to checked.
  ckbIsHaveFindCus->setChecked(!row_.isNull("IsHaveFindCus") && row_.asBool("IsHaveFindCus"));
  ckbIsNeedCheckCli->setChecked(!row_.isNull("IsNeedCheckCli") && row_.asBool("IsNeedCheckCli"));
  // A blank row is a new sub-distributor, which starts active.
  ckbIsActive->setChecked(row_.isNull("IsActive") || row_.asBool("IsActive"));
}

// The values sent, into the row (the list shows them until the next refresh).
void TAddJMYHForm::store() {
  for (const TextBox& box : kBoxes) {
    // Discount is skipped here and written below as a number instead of text.
    if (QLatin1String(box.field) == QLatin1String("Discount")) continue;
    row_.setValue(box.field, Value{edit(box.name)->text().toStdString()});
  }
  // store runs only after BuildSubRequest has accepted the rebate, so this parse succeeds at that
  // point.
  if (const auto rebate = RebateHundredths(edit("edtDiscount")->text()))
    row_.setValue("Discount", Value{RebatePercent(*rebate)});
  // With no store type chosen, the row's DPLX is left unchanged.
  if (cmbDPLX->currentIndex() >= 0) row_.setValue("DPLX", Value{cmbDPLX->currentText().toStdString()});
  // Of the three check boxes, only this one is written back into the row.
  row_.setValue("IsHaveFindCus", Value{ckbIsHaveFindCus->isChecked()});
}

SubFields TAddJMYHForm::fields() const {
  SubFields f;
  f.account = edit("edtAccount")->text();
  f.password = edit("edtPW")->text();
  f.xm = edit("edtXM")->text();
  f.lxdh = edit("edtLXDH")->text();
  f.dz = edit("edtDZ")->text();
  f.discount = edit("edtDiscount")->text();
  f.cliSnStr = edit("edtCliSnStr")->text();
  f.identNo = edit("edtIdentNo")->text();
  f.frdb = edit("edtFRDB")->text();
  f.gszch = edit("edtGSZCH")->text();
  f.dplx = cmbDPLX->currentText();
  f.wdweb = edit("edtWDWEB")->text();
  f.qqNum = edit("edtQQNum")->text();
  f.tbNum = edit("edtTBNum")->text();
  f.msnNum = edit("edtMSNNum")->text();
  f.fxsWeb = edit("edtFXSWeb")->text();
  f.storedPassword = storedPassword_;
  f.active = ckbIsActive->isChecked();
  f.checkClient = ckbIsNeedCheckCli->isChecked();
  f.findCustomer = ckbIsHaveFindCus->isChecked();
  return f;
}

void TAddJMYHForm::BitBtn1Click() {
  const SubFields f = fields();
  SubRefusal refusal;
  // The request is built only when the field checks leave no message.
  if (const auto failed = CheckSubFields(f)) refusal = *failed;
  const bool add = mode_ == SubMode::Add;
  // Adding uses the logged-in account's id; changing uses the row's MainID.
  const int32_t id = add ? State().AccountID : static_cast<int32_t>(row_.asInt("MainID"));
  std::optional<AddFXSRequest> request;
  if (refusal.message.isEmpty()) request = BuildSubRequest(id, f, &refusal);
  if (!request) {
    ui::InfoBox(refusal.message, QString(), this);
    // refusal.control holds an object name, so the offending box can be found and focused.
    if (QWidget* w = findChild<QWidget*>(refusal.control)) w->setFocus();
    return;
  }
  if (!ui::AskYesNo(add ? QStringLiteral("是否添加此分销商？") : QStringLiteral("是否修改此分销商？"), false, QString(),
                    this))
    return;
  AddFXSReply reply{};
  int32_t rc = 0;
  {
    // Only the library call runs inside this scope; the scope ends before any message box appears.
    const BusyScope call(this, {findChild<QPushButton*>(QStringLiteral("BitBtn1")),
                                findChild<QPushButton*>(QStringLiteral("BitBtn2"))});
    rc = add ? AddFXS(*request, &reply) : UpdateFXS(*request, &reply);
  }
  const QString verb = add ? QStringLiteral("添加") : QStringLiteral("修改");
  // A non-zero rc is a failed call. A non-zero reply.status below means the server refused, and
  // its message is shown instead.
  if (rc != 0) {
    ui::ErrorBox(add ? QStringLiteral("添加失败：") + QString::number(rc) : QStringLiteral("修改失败"), QString(), this);
    return;
  }
  if (reply.status != 0) {
    ui::ErrorBox(verb + QStringLiteral("失败：") + QString::fromStdString(GetText(reply.message)).trimmed(), QString(),
                 this);
    return;
  }
  ui::InfoBox(add ? QStringLiteral("添加成功，请点击刷新按钮查看") : QStringLiteral("修改成功"), QString(), this);
  // After an add nothing is written back, because the list window cancels the appended row.
  if (!add) {
    // What was sent: the digest of a retyped password, not its text.
    store();
    // Stores the password bytes that were actually sent: either the unchanged digest or the new
    // digest.
    row_.setValue("PW", Value{GetRaw(request->password)});
  }
  // The dialog closes only on success; every failure path returns with it still open.
  accept();
}

void TAddJMYHForm::BitBtn2Click() { reject(); }

}  // namespace marlo
