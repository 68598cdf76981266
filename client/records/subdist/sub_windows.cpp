// The sub-distributor list, opened by "下级管理" as a single child window.
#include "client/records/record_windows.h"
#include "client/records/subdist/jmyh_form.h"
#include "client/shell/main/main_form.h"
#include "client/shell/main/window_registry.h"

namespace marlo {

void RegisterSubDistributorWindows(WindowRegistry& registry) {
  registry.Register(QStringLiteral("acXJ"), {WindowKind::Single, QStringLiteral("TJMYHForm"),
                                             [](TMainForm&) -> QWidget* { return new TJMYHForm; }, {}, true});
}

}  // namespace marlo
