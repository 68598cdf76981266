/*
 * Registers four commands with the main window's window registry: the payment window and three
 * Single windows, the goods window and two catalog viewers. Each entry names the window class and
 * a factory that makes the window. The payment window and the goods window are the only entries
 * wired to report their sales to the main window's ShowSaleTotals.
 */
#include "client/payment/payment_windows.h"

#include "client/payment/add_pay_form.h"
#include "client/payment/goods/phone_jmyh_good_form.h"
#include "client/payment/viewers/business_types_form.h"
#include "client/payment/viewers/plans_form.h"
#include "client/shell/main/main_form.h"
#include "client/shell/main/window_registry.h"

namespace marlo {

void RegisterPaymentWindows(WindowRegistry& registry) {
  WindowEntry entry;
  entry.windowClass = QStringLiteral("TAddPayForm");
  // The payment window is made with the main window it belongs to, which afterOpen reads back
  // through mainForm().
  entry.create = [](TMainForm& main) -> QWidget* { return new TAddPayForm(main); };
  // Whether new or brought back, each sale goes to the main window's totals.
  entry.afterOpen = [](QWidget* window, bool) {
    // A window that is not a TAddPayForm is left unwired; otherwise the handler captures the main
    // window's pointer and passes each summary and its add flag straight to ShowSaleTotals.
    auto* payment = qobject_cast<TAddPayForm*>(window);
    if (payment == nullptr) return;
    TMainForm* main = &payment->mainForm();
    payment->SetOnSaleDone(main, [main](const SaleSummary& summary, bool add) { main->ShowSaleTotals(summary, add); });
  };
  // Only the payment window opens maximized; the three other entries pass false.
  entry.maximized = true;
  registry.Register(QStringLiteral("acAddPay"), std::move(entry));
  // The catalog viewers: a second command brings the open one to the front.
  registry.Register(QStringLiteral("acYWLC"), {WindowKind::Single, QStringLiteral("TYWLXForm"),
                                               [](TMainForm&) -> QWidget* { return new TYWLXForm; }, {}, false});
  // A purchase of goods goes to the main window's balance and totals too.
  registry.Register(QStringLiteral("acGood"), {WindowKind::Single, QStringLiteral("TPhoneJMYH_GoodForm"),
                                               [](TMainForm& main) -> QWidget* {
                                                 auto* goods = new TPhoneJMYH_GoodForm;
                                                 // The goods window's handler captures the main
                                                 // window by reference and always adds its summary
                                                 // (true) to the totals.
                                                 goods->setOnSaleDone([&main](const SaleSummary& summary) {
                                                   main.ShowSaleTotals(summary, true);
                                                 });
                                                 return goods;
                                               },
                                               {}, false});
  registry.Register(QStringLiteral("acYYSTC"), {WindowKind::Single, QStringLiteral("TYYSTCForm"),
                                                [](TMainForm&) -> QWidget* { return new TYYSTCForm; }, {}, false});
}

}  // namespace marlo
