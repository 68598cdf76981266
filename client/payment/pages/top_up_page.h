// TabSheet1 ("话费代缴业务"), the top-up page of the payment window: the number
// box with its home location and customer look-ups, the amount with its
// quick buttons, the phone top-up itself and today's list of top-ups.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "common/records.h"

namespace Ui {
class TTopUpPage;
}

namespace marlo {

class TAddPayForm;
class TDataGrid;

class TTopUpPage final : public QWidget {
  Q_OBJECT
 public:
  TTopUpPage(TAddPayForm& frame, QWidget* parent = nullptr);
  ~TTopUpPage() override;
  TTopUpPage(const TTopUpPage&) = delete;
  TTopUpPage& operator=(const TTopUpPage&) = delete;

  Ui::TTopUpPage& form() { return *ui; }
  TDataGrid* dbgJFRecord = nullptr;
  // True from a press of btnOK until the sale and its pause are over.
  bool busy() const { return busy_; }

  // The receipt's variable of that name, from the page's own state.
  QVariant frPrintGetValue(const QString& name) const;

  // ---- the look-up workers' handlers (window thread)
  void ShowCustomer(const QString& number, const QString& name, int kind, int32_t balanceFen, const QString& cardType);

 public slots:
  void btnOKClick();
  void btnFindClick();
  void btnRefreshClick();
  void RzBitBtn5Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void edtTelChange();
  void clearCustomer();
  void sayKey(const QString& text);
  void printReceipt();

  // The customer of the number in the box, from the last look-up.
  struct HeldCustomer {
    QString number;
    QString name;
    int32_t balanceFen = 0;
  };

  std::unique_ptr<Ui::TTopUpPage> ui;
  TAddPayForm& frame_;
  HeldCustomer customer_;
  bool busy_ = false;
};

}  // namespace marlo
