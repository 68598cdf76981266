// TAddKMFom, "卡密充值": tops the agent's account up with a prepaid deposit
// card's number and PIN. Modal, for one use; it closes after the deposit
// was sent or declined.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace Ui {
class TAddKMFom;
}

namespace marlo {

class TAddKMFom final : public QDialog {
  Q_OBJECT
 public:
  explicit TAddKMFom(QWidget* parent = nullptr);
  ~TAddKMFom() override;
  TAddKMFom(const TAddKMFom&) = delete;
  TAddKMFom& operator=(const TAddKMFom&) = delete;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();

 private:
  void deposit();

  std::unique_ptr<Ui::TAddKMFom> ui;
  QLabel* Panel1 = nullptr;  // "please wait" over the card fields while the deposit runs
};

}  // namespace marlo
