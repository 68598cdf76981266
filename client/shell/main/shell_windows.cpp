/*
 * Fills the window registry with the shell's own windows, keyed by action name. Settings is a
 * modal dialog; the others are single child windows. acOA and acPhoneLocal share one entry, and
 * with it one TPhoneLocalForm instance. Only the home page has a step after opening.
 */
#include "client/shell/main/shell_windows.h"

#include "client/core/state/client_state.h"
#include "client/platform/receipt/receipt_designer.h"
#include "client/shell/main/main_form.h"
#include "client/shell/main/window_registry.h"
#include "client/shell/settings/set_form.h"
#include "client/shell/web/host_web_form.h"
#include "client/shell/web/phone_local_form.h"
#include "client/shell/web/photo_form.h"

namespace marlo {

void RegisterShellWindows(WindowRegistry& registry) {
  registry.Register(QStringLiteral("acSysSet"),
                    {WindowKind::Modal, QStringLiteral("TSetForm"),
                     [](TMainForm& main) -> QWidget* { return new TSetForm(main.programDir(), &main); }, {}, false});
  registry.Register(QStringLiteral("acHostWeb"),
                    {WindowKind::Single, QStringLiteral("THostWebForm"),
                     [](TMainForm&) -> QWidget* { return new THostWebForm; },
                     [](QWidget* window, bool) {
                       // Runs on every opening, whether the window is new or brought to the front,
                       // so the home page loads HomeURL again each time.
                       static_cast<THostWebForm*>(window)->Navigate(QString::fromStdString(State().HomeURL));
                     },
                     true});
  const WindowEntry office{WindowKind::Single, QStringLiteral("TPhoneLocalForm"),
                           [](TMainForm&) -> QWidget* { return new TPhoneLocalForm; }, {}, true};
  registry.Register(QStringLiteral("acOA"), office);
  registry.Register(QStringLiteral("acPhoneLocal"), office);
  // A template that cannot be used is reported by the designer, which then opens nothing.
  registry.Register(QStringLiteral("acBillReportDesing"),
                    {WindowKind::Single, QStringLiteral("TReceiptDesigner"),
                     [](TMainForm& main) -> QWidget* {
                       // Takes its path from the main window, so the designer edits the same
                       // template that printing uses.
                       return receipt::TReceiptDesigner::Open(main.receiptTemplatePath());
                     },
                     {}, false});
  registry.Register(QStringLiteral("acPhotoCX"), {WindowKind::Single, QStringLiteral("TPhotoForm"),
                                                  [](TMainForm&) -> QWidget* { return new TPhotoForm; }, {}, true});
}

}  // namespace marlo
