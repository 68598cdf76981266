// A logged-in main window on a fresh topupd with the payment window opened
// from its action, and a sale on the top-up page as the operator makes it.
#pragma once

#include <QComboBox>
#include <QTabWidget>

#include "client/payment/add_pay_form.h"
#include "client/payment/pages/top_up_page.h"
#include "client/payment/payment_windows.h"
#include "client/platform/grid/data_grid.h"
#include "main_fixture.h"

namespace marlo::test {

class PaymentSetup : public MainSetup {
 public:
  // The simulated carrier answers within seconds, slower than a sale takes: the list shows the
  // sale waiting before the follow-up brings the answer.
  explicit PaymentSetup(std::vector<std::string> moreServerOptions = {})
      : MainSetup("8001", WithCarrierDelay(std::move(moreServerOptions))) {
    RegisterPaymentWindows(Windows());
    State().UserType = 1;
  }

  // Opens the main window (with its workers when asked, waiting until they
  // have loaded the catalogs) and the payment window.
  TAddPayForm& openPayment(bool workers) {
    State().CheckIntervalMs = 40;  // follow the top-ups up at once
    open(workers);
    if (workers) WaitUntil([] { return State().workers.checkNetState && State().workers.checkNetState->started(); });
    form->OpenActionWindow(QStringLiteral("acAddPay"));
    pay = qobject_cast<TAddPayForm*>(form->singleWindow(QStringLiteral("TAddPayForm")));
    EXPECT_NE(pay, nullptr);
    return *pay;
  }

  // Fetches the catalogs as the network worker does and fills the lists.
  void loadCatalogs() {
    GetJFXM(&data.adqJFLE);
    GetCity(&data.adqCity);
    GetCardType(&data.adqCardType);
    pay->LoadCatalogs();
  }

  template <class W>
  W* in(const char* name) const {
    W* w = pay->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* line(const char* name) const { return in<QLineEdit>(name); }
  TDataGrid* list() const { return pay->topUpPage()->dbgJFRecord; }
  QString listCell(int row, const char* field) const {
    for (int c = 0; c < list()->columnCount(); ++c)
      if (list()->columns()[c].field == QLatin1String(field)) return list()->cellText(row, c);
    return {};
  }

  // Types number and amount and presses btnOK; the confirmation dialog,
  // when it comes, gets the pay password and OK (Cancel with no password).
  // True when the dialog came.
  bool sellHere(const QString& number, const QString& amount, const char* password = kPayPassword) {
    line("edtTel")->setText(number);
    line("edtMoney")->setText(amount);
    OnModal confirm([password](QWidget* dialog) {
      if (auto* pw = dialog->findChild<QLineEdit*>(QStringLiteral("edtPayPW")))
        pw->setText(QString::fromUtf8(password ? password : ""));
      auto* pressed = dialog->findChild<QPushButton*>(password ? QStringLiteral("btnOK") : QStringLiteral("BitBtn2"));
      if (pressed) pressed->click();
    });
    QTest::mouseClick(in<QPushButton>("btnOK"), Qt::LeftButton);
    WaitUntil([this] { return !pay->topUpPage()->busy(); });
    return confirm.done();
  }

  // Presses a page's sale button; the confirmation dialog, when it comes,
  // gets the pay password and OK (Cancel with no password). True when the
  // dialog came.
  bool press(const char* buttonName, const char* password = kPayPassword) {
    OnModal confirm([password](QWidget* dialog) {
      if (auto* pw = dialog->findChild<QLineEdit*>(QStringLiteral("edtPayPW")))
        pw->setText(QString::fromUtf8(password ? password : ""));
      auto* pressed = dialog->findChild<QPushButton*>(password ? QStringLiteral("btnOK") : QStringLiteral("BitBtn2"));
      if (pressed) pressed->click();
    });
    QTest::mouseClick(in<QPushButton>(buttonName), Qt::LeftButton);
    return confirm.done();
  }
  // Shows the page of that objectName.
  void page(const char* name) {
    auto* pages = in<QTabWidget>("RzPageControl1");
    pages->setCurrentWidget(in<QWidget>(name));
  }

  TAddPayForm* pay = nullptr;

 private:
  static std::vector<std::string> WithCarrierDelay(std::vector<std::string> options) {
    options.insert(options.begin(), {"--carrier-delay-ms", "800"});
    return options;
  }
};

}  // namespace marlo::test
