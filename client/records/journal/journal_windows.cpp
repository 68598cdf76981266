// The journal window, opened from the records menu as a single child window.
#include "client/records/journal/sale_journal_form.h"
#include "client/records/record_windows.h"
#include "client/shell/main/window_registry.h"

namespace marlo {

void RegisterJournalWindows(WindowRegistry& registry) {
  registry.Register(QStringLiteral("acSaleJournal"),
                    {WindowKind::Single, QStringLiteral("TSaleJournalForm"),
                     [](TMainForm&) -> QWidget* { return new TSaleJournalForm(); }, {}, true});
}

}  // namespace marlo
