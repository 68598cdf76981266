// TabSheet4 ("其他缴费业务"), the bill page of the payment window: an item of
// the bill catalog paid for an account in whole yuan, and the look-up of the
// customer behind the account.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TBillPage;
}

namespace marlo {

class TAddPayForm;

class TBillPage final : public QWidget {
  Q_OBJECT
 public:
  explicit TBillPage(TAddPayForm& frame, QWidget* parent = nullptr);
  ~TBillPage() override;
  TBillPage(const TBillPage&) = delete;
  TBillPage& operator=(const TBillPage&) = delete;
  Ui::TBillPage& ui() { return *ui_; }

  // The worker's answer: account, name, kind, balance in fen.
  void ShowAccountCustomer(const QString& account, const QString& name, int32_t balanceFen);

 public slots:
  void btnMQFClick();
  void btnFindDFClick();

 private:
  std::unique_ptr<Ui::TBillPage> ui_;
  TAddPayForm& frame_;
};

}  // namespace marlo
