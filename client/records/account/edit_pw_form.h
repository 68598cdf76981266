// TEditPWForm, "密码修改": changes the login password or the pay password
// of the logged-in account, as the opener chose. Modal, for one use.
#pragma once

#include <QDialog>

#include <memory>

#include "client/records/account/password_change.h"

class QLineEdit;

namespace Ui {
class TEditPWForm;
}

namespace marlo {

class TEditPWForm final : public QDialog {
  Q_OBJECT
 public:
  explicit TEditPWForm(PasswordMode mode, QWidget* parent = nullptr);
  ~TEditPWForm() override;
  TEditPWForm(const TEditPWForm&) = delete;
  TEditPWForm& operator=(const TEditPWForm&) = delete;

  PasswordMode mode() const { return mode_; }

 public slots:
  void btnSaveClick();
  void btnCanelClick();

 private:
  QLineEdit* edit(PasswordField field) const;
  void refuse(const QString& message, PasswordField focus);

  std::unique_ptr<Ui::TEditPWForm> ui;
  PasswordMode mode_;
};

}  // namespace marlo
