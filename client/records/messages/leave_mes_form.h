// TLeaveMesForm "留言": a message to the network, and TYCKMesForm
// "预存款登记": a report of money paid into one of the network's bank
// accounts. Both are modal for one use and close only after the server took
// the message; the answers come back in the message record window.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace marlo {

class TLeaveMesForm final : public QDialog {
  Q_OBJECT
 public:
  explicit TLeaveMesForm(QWidget* parent = nullptr);

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();

 private:
  QPlainTextEdit* moLeave = nullptr;
};

class TYCKMesForm final : public QDialog {
  Q_OBJECT
 public:
  explicit TYCKMesForm(QWidget* parent = nullptr);

 public slots:
  void FormShow();
  void BitBtn1Click();
  void BitBtn2Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QComboBox* cmbBank = nullptr;
  QLineEdit* edtMQFJE = nullptr;
  QPlainTextEdit* moLeave = nullptr;
  bool shown_ = false;
};

}  // namespace marlo
