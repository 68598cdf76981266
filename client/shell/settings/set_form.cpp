/*
 * A settings dialog over one CliSet.ini whose path is fixed at construction. The constructor
 * builds the form, hides the rows the operator may not change, wires the two buttons and fills
 * every field through FormShow. Saving first refuses any text GBK cannot hold. It then gathers
 * every field, hidden ones included, into SettingsWindowValues and writes them with the voice
 * switch and the client state. Because hidden fields are loaded and saved like the others, their
 * file values are written back untouched.
 */
#include "client/shell/settings/set_form.h"

#include "client/core/settings/cliset.h"
#include "client/core/state/client_state.h"
#include "client/core/state/program_dir.h"
#include "client/platform/message_boxes.h"
#include "common/gbk.h"
#include "ui_TSetForm.h"

namespace marlo {
namespace {
// Both helpers go through UTF-8 (fromStdString/toStdString), so ToGbk below receives UTF-8 text.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
}  // namespace

TSetForm::TSetForm(std::string programDir, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TSetForm>()),
      iniPath_(CliSetPath(programDir.empty() ? ProgramDirectory() : programDir)) {
  ui->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The file keeps one more key this window does not edit.
  setToolTip(QStringLiteral("与服务器的连接均经TLS加密并验证服务器证书。\n"
                            "服务器证书若非系统信任的机构签发，请在CliSet.ini的[ServerSet]中以CAFile\n"
                            "指定其CA证书文件（PEM格式，可写相对程序目录的路径）。"));
  // Kept in the file but not the operator's to change here.
  for (QWidget* field : {static_cast<QWidget*>(ui->edtServerName), static_cast<QWidget*>(ui->edtPort)})
    ui->layValues->setRowVisible(field, false);
  // The net-check row is hidden as well, but its spin box is still loaded and saved.
  ui->layValues->setRowVisible(ui->layCheckNetTime, false);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &TSetForm::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &TSetForm::reject);
  // FormShow is called only here, so the fields hold the file's values as they were when the
  // dialog was built.
  FormShow();
}

TSetForm::~TSetForm() = default;

void TSetForm::FormShow() {
  const IniFile ini(iniPath_);
  const SettingsWindowValues v = ReadSettingsWindowValues(ini);
  ui->edtServerName->setText(Q(v.ServerAdress));
  ui->edtYYAdress->setText(Q(v.Adress));
  ui->edtPort->setValue(v.Port);
  ui->edtReadTimeOut->setValue(v.ReadTimeOut);
  ui->edtSystemName->setText(Q(v.ApplicaName));
  ui->edtPayItemName->setText(Q(v.PayItemName));
  ui->edtCheckNetTime->setValue(v.CheckNetTime);
  ui->edtBillMemo->setText(Q(v.BillMemo));
  ui->ckbIsNeedPrint->setChecked(v.IsNeedPrint);
  // The voice checkbox comes from the live client state, not from the ini file.
  ui->CheckBox1->setChecked(State().IsNeedVoice);
}

void TSetForm::BitBtn1Click() {
  // The file is GBK: a text it cannot hold would be lost, so it is refused
  // before anything is written.
  const std::pair<QLineEdit*, const char*> texts[] = {{ui->edtSystemName, "系统名称"},
                                                      {ui->edtYYAdress, "营业点名称"},
                                                      {ui->edtPayItemName, "缴费项目名称"},
                                                      {ui->edtBillMemo, "票据备注信息"},
                                                      {ui->edtServerName, "服务器地址"}};
  for (const auto& [field, label] : texts) {
    // Fields are checked in array order, so only the first one that fails is reported. The hidden
    // server name is checked too, since it is written back.
    if (!ToGbk(S(field->text()))) {
      ui::InfoBox(QStringLiteral("%1含有无法保存的字符，请修改！").arg(QString::fromUtf8(label)), QStringLiteral("系统提示"),
                  this);
      // Returning here leaves the file untouched and the dialog open, with focus on the field to
      // correct.
      field->setFocus();
      return;
    }
  }
  SettingsWindowValues v;
  v.ServerAdress = S(ui->edtServerName->text());
  v.Adress = S(ui->edtYYAdress->text());
  v.Port = ui->edtPort->value();
  v.ReadTimeOut = ui->edtReadTimeOut->value();
  v.ApplicaName = S(ui->edtSystemName->text());
  v.PayItemName = S(ui->edtPayItemName->text());
  v.CheckNetTime = ui->edtCheckNetTime->value();
  v.BillMemo = S(ui->edtBillMemo->text());
  v.IsNeedPrint = ui->ckbIsNeedPrint->isChecked();
  IniFile ini(iniPath_);
  // The voice switch is passed apart from v, together with State().
  WriteSettingsWindowValues(ini, v, ui->CheckBox1->isChecked(), State());
  ui::InfoBox(QStringLiteral("设置完毕，请退出重新登入使其生效！"), QStringLiteral("系统提示"), this);
  // accept() comes after the confirmation box, so the dialog closes only on a completed write.
  accept();
}

}  // namespace marlo
