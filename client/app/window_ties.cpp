/*
 * Wraps the registered factory of window "acXJ" so that each TJMYHForm it creates forwards
 * agentBalanceChanged to the main window's sale totals, then registers the wrapper under the same
 * key.
 */
#include "client/app/window_ties.h"

#include "client/records/subdist/jmyh_form.h"
#include "client/shell/main/main_form.h"
#include "client/shell/main/window_registry.h"

namespace marlo {

void TieWindows(WindowRegistry& registry) {
  const WindowEntry* subs = registry.Find(QStringLiteral("acXJ"));
  if (subs == nullptr || !subs->create) return;
  WindowEntry tied = *subs;
  // The original factory is captured by value, so the wrapper does not call itself once it
  // replaces the entry.
  tied.create = [create = subs->create](TMainForm& main) -> QWidget* {
    QWidget* window = create(main);
    if (auto* list = qobject_cast<TJMYHForm*>(window)) {
      QObject::connect(list, &TJMYHForm::agentBalanceChanged, &main, [&main](int balanceFen) {
        // Money moved, nothing sold: the day's count and amount stay.
        SaleSummary moved{};
        moved.balance = balanceFen;
        main.ShowSaleTotals(moved, true);
      });
    }
    return window;
  };
  registry.Register(QStringLiteral("acXJ"), std::move(tied));
}

}  // namespace marlo
