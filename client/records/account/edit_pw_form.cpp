/*
 * A dialog that changes either the login password or the pay password, as chosen by mode_.
 * btnSaveClick checks the entry against the stored login password and the minimum pay password
 * length. It then builds the request, sends it with EditPw and shows the result. After a
 * successful change in login mode it stores the new password and accepts.
 */
#include "client/records/account/edit_pw_form.h"

#include "client/core/state/client_state.h"
#include "client/platform/message_boxes.h"
#include "client/platform/busy_scope.h"
#include "tessin/tessin.h"
#include "ui_TEditPWForm.h"

namespace marlo {

TEditPWForm::TEditPWForm(PasswordMode mode, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TEditPWForm>()), mode_(mode) {
  ui->setupUi(this);
  connect(ui->btnSave, &QPushButton::clicked, this, &TEditPWForm::btnSaveClick);
  connect(ui->btnCanel, &QPushButton::clicked, this, &TEditPWForm::btnCanelClick);
}

TEditPWForm::~TEditPWForm() = default;

// Any value other than Old and New, including Again, falls through to edtAgain.
QLineEdit* TEditPWForm::edit(PasswordField field) const {
  switch (field) {
    case PasswordField::Old:
      return ui->edtOld;
    case PasswordField::New:
      return ui->edtNew;
    case PasswordField::Again:
      break;
  }
  return ui->edtAgain;
}

// Every refusal shows an error box and then moves focus to the field at fault.
void TEditPWForm::refuse(const QString& message, PasswordField focus) {
  ui::ErrorBox(message, QString(), this);
  edit(focus)->setFocus();
}

void TEditPWForm::btnSaveClick() {
  if (BusyScope::Running(this)) return;
  ClientState& state = State();
  const PasswordEntry entry{ui->edtOld->text(), ui->edtNew->text(), ui->edtAgain->text()};
  // A problem carries both its message and the field to focus.
  if (const auto problem = CheckPasswordChange(mode_, entry, {state.LoginPW, state.MinPayPWLen})) {
    refuse(problem->message, problem->focus);
    return;
  }
  QString error;
  const std::optional<EditPwRequest> request =
      BuildEditPwRequest(mode_, entry, state.AccountID, state.UserNo, &error);
  if (!request) {
    // A refusal while building the request focuses the new password field.
    refuse(error, PasswordField::New);
    return;
  }
  uint8_t rc = 0;
  {
    const BusyScope call(this, {ui->btnSave, ui->btnCanel});
    rc = EditPw(*request);
  }
  // The result is shown for every return code. On failure the dialog stays open, so the operator
  // can try again.
  ui::InfoBox(PasswordChangeResultText(rc), QString(), this);
  if (rc != 0) return;
  // The old password of a later change in this session is the new one.
  if (mode_ == PasswordMode::Login) state.LoginPW = entry.newPassword.toStdString();
  accept();
}

void TEditPWForm::btnCanelClick() { reject(); }

}  // namespace marlo
