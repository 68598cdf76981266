// TabSheet8 ("数据业务办理"), the business handling page of the payment
// window: a data service of an operator ordered for a customer's number.
// The server prices the business type; the order carries no amount.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TDataServicePage;
}

namespace marlo {

class TAddPayForm;

class TDataServicePage final : public QWidget {
  Q_OBJECT
 public:
  explicit TDataServicePage(TAddPayForm& frame, QWidget* parent = nullptr);
  ~TDataServicePage() override;
  TDataServicePage(const TDataServicePage&) = delete;
  TDataServicePage& operator=(const TDataServicePage&) = delete;
  Ui::TDataServicePage& ui() { return *ui_; }

 public slots:
  void btnYWBLClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void cmbYWYYSChange(int index);

  std::unique_ptr<Ui::TDataServicePage> ui_;
  TAddPayForm& frame_;
};

}  // namespace marlo
