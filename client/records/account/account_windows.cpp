#include "client/records/account/account_form.h"
#include "client/records/account/add_km_form.h"
#include "client/records/account/edit_pw_form.h"
#include "client/records/record_windows.h"
#include "client/shell/main/main_form.h"
#include "client/shell/main/window_registry.h"

namespace marlo {

namespace {

WindowEntry PasswordWindow(PasswordMode mode) {
  return {WindowKind::Modal, QStringLiteral("TEditPWForm"),
          [mode](TMainForm& main) -> QWidget* { return new TEditPWForm(mode, &main); }, {}, false};
}

}  // namespace

// The account window is refreshed, not reopened, by its action: the action
// table presses its "刷新" when the window is already open.
void RegisterAccountWindows(WindowRegistry& registry) {
  registry.Register(QStringLiteral("acAccount"),
                    {WindowKind::Single, QStringLiteral("TAccountForm"),
                     [](TMainForm&) -> QWidget* { return new TAccountForm; }, {}, true});
  registry.Register(QStringLiteral("acKM"),
                    {WindowKind::Modal, QStringLiteral("TAddKMFom"),
                     [](TMainForm& main) -> QWidget* { return new TAddKMFom(&main); }, {}, false});
  registry.Register(QStringLiteral("acEditPW"), PasswordWindow(PasswordMode::Login));
  registry.Register(QStringLiteral("acPayPW"), PasswordWindow(PasswordMode::Pay));
}

}  // namespace marlo
