/*
 * Registers the marketplace order window under the action "acTB" as a single window. The window is
 * built on demand with the main window's program folder and a notice callback that reaches the
 * main window's notice form.
 */
#include "client/market/market_windows.h"

#include <QPointer>

#include "client/market/tao_bao_form.h"
#include "client/shell/main/main_form.h"
#include "client/shell/main/window_registry.h"
#include "client/shell/notices/mes_form.h"

namespace marlo {

// The action is shown only to accounts the server lets deliver by themselves.
void RegisterMarketWindows(WindowRegistry& registry) {
  registry.Register(QStringLiteral("acTB"),
                    {WindowKind::Single, QStringLiteral("TTaoBaoForm"),
                     [](TMainForm& main) -> QWidget* {
                       TaoBaoFormOptions options;
                       options.programDir = main.programDir();
                       // The main window is held through a QPointer, so a notice that comes after
                       // it is gone is dropped instead of reaching a destroyed window.
                       options.notice = [main = QPointer<TMainForm>(&main)](const QString& title,
                                                                            const QString& text) {
                         if (main) main->mesForm()->ShowNotice(title, text);
                       };
                       return new TTaoBaoForm(options);
                     },
                     {}, false});
}

}  // namespace marlo
