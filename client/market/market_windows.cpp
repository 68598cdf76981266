#include "client/market/market_windows.h"

#include "client/market/tao_bao_form.h"
#include "client/shell/main/main_form.h"
#include "client/shell/main/window_registry.h"

namespace marlo {

// The action is shown only to accounts the server lets deliver by themselves.
void RegisterMarketWindows(WindowRegistry& registry) {
  registry.Register(QStringLiteral("acTB"),
                    {WindowKind::Single, QStringLiteral("TTaoBaoForm"),
                     [](TMainForm& main) -> QWidget* {
                       TaoBaoFormOptions options;
                       options.programDir = main.programDir();
                       return new TTaoBaoForm(options);
                     },
                     {}, false});
}

}  // namespace marlo
