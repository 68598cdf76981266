// The two message windows, each opened modally by its main-window action.
#include "client/records/messages/leave_mes_form.h"
#include "client/records/record_windows.h"
#include "client/shell/main/main_form.h"
#include "client/shell/main/window_registry.h"

namespace marlo {

// Each action creates its dialog with the main window as parent and opens it modally.
void RegisterMessageWindows(WindowRegistry& registry) {
  registry.Register(QStringLiteral("acLeaveMes"),
                    {WindowKind::Modal, QStringLiteral("TLeaveMesForm"),
                     [](TMainForm& main) -> QWidget* { return new TLeaveMesForm(&main); }, {}, false});
  // The deposit-report action is registered the same way, with TYCKMesForm.
  registry.Register(QStringLiteral("acYCKDJ"),
                    {WindowKind::Modal, QStringLiteral("TYCKMesForm"),
                     [](TMainForm& main) -> QWidget* { return new TYCKMesForm(&main); }, {}, false});
}

}  // namespace marlo
