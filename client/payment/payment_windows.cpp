#include "client/payment/payment_windows.h"

#include "client/payment/add_pay_form.h"
#include "client/shell/main/main_form.h"
#include "client/shell/main/window_registry.h"

namespace marlo {

void RegisterPaymentWindows(WindowRegistry& registry) {
  WindowEntry entry;
  entry.windowClass = QStringLiteral("TAddPayForm");
  entry.create = [](TMainForm& main) -> QWidget* { return new TAddPayForm(main); };
  // Whether new or brought back, each sale goes to the main window's totals.
  entry.afterOpen = [](QWidget* window, bool) {
    auto* payment = qobject_cast<TAddPayForm*>(window);
    if (payment == nullptr) return;
    TMainForm* main = &payment->mainForm();
    payment->SetOnSaleDone(main, [main](const SaleSummary& summary, bool add) { main->ShowSaleTotals(summary, add); });
  };
  entry.maximized = true;
  registry.Register(QStringLiteral("acAddPay"), std::move(entry));
}

}  // namespace marlo
