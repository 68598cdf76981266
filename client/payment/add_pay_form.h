// TAddPayForm ("缴费"), the payment window: one child window of the main
// window, opened maximised, hosting the eight pages of the sales made
// outside the quick top-up. It holds what the pages share: the busy panel,
// the balance pane, the lists' catalogs and the handler of the main
// window's day totals. Closing it minimises it; the main window destroys
// it when it closes.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "client/payment/numbers/number_page.h"
#include "client/payment/pages/payment_pages.h"
#include "client/payment/sale/sale_procedure.h"

namespace Ui {
class TAddPayForm;
}

namespace marlo {

class TBatchPage;
class TBusyPanel;
class TMainForm;
class TTopUpPage;
class TBillPage;
class TDataServicePage;
class TQQPage;

class TAddPayForm final : public QWidget, public SaleHost {
  Q_OBJECT
 public:
  explicit TAddPayForm(TMainForm& main, QWidget* parent = nullptr);
  ~TAddPayForm() override;
  TAddPayForm(const TAddPayForm&) = delete;
  TAddPayForm& operator=(const TAddPayForm&) = delete;

  // Rebuilds every list from the data module's catalogs.
  void LoadCatalogs();

  // The handler of each sale that went through (the main window's
  // ShowSaleTotals), tied to the object it belongs to.
  using SaleDoneHandler = std::function<void(const SaleSummary& summary, bool add)>;
  void SetOnSaleDone(QObject* target, SaleDoneHandler handler);

  // ---- SaleHost
  QWidget* saleWindow() override { return this; }
  void showBusy(const QString& text) override;
  void hideBusy() override;
  void showBalance(Money balance) override;
  void saleDone(const SaleSummary& summary) override;

  // The QQ nickname the customer look-up found, into the QQ page.
  void ShowQqNickname(const QString& name);

  TMainForm& mainForm() const { return main_; }
  // Whether the top-up page is offered (its tab shown): only then it sells.
  bool topUpOffered() const { return topUpOffered_; }
  TTopUpPage* topUpPage() const { return TabSheet1; }
  TBatchPage* batchPage() const { return TabSheet7; }
  TNumberPage* numberPage() const { return TabSheet3; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormShow();
  void refreshCatalog(int which);
  void rebuildBillItems();
  void rebuildCardTypes(int kind);

  std::unique_ptr<Ui::TAddPayForm> ui;
  TMainForm& main_;
  TBusyPanel* Panel1 = nullptr;
  TTopUpPage* TabSheet1 = nullptr;
  TDataServicePage* TabSheet8 = nullptr;
  TQQPage* TabSheet6 = nullptr;
  TNumberPage* TabSheet3 = nullptr;
  TCardPage* TabSheet5 = nullptr;
  TGameCardPage* TabSheet2 = nullptr;
  TBillPage* TabSheet4 = nullptr;
  TBatchPage* TabSheet7 = nullptr;
  QPointer<QObject> saleDoneTarget_;
  SaleDoneHandler onSaleDone_;
  bool topUpOffered_ = false;
  bool shown_ = false;
};

// A key pressed in an amount or number box, spoken when the voice setting is on.
void SayPaymentKey(const QString& text);

// "CLI_PHONENUM.ini" in the program's folder (its section is "GETJFRECORD").
QString NumberGridLayoutFile(const std::string& programDir);

}  // namespace marlo
