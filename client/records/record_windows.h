// The windows of the records part: the paged record windows and the windows
// on the agent's own account, registered with the main window's actions.
#pragma once

namespace marlo {

class WindowRegistry;

void RegisterRecordWindows(WindowRegistry& registry);

// Each half registers its own windows.
void RegisterPagedRecordWindows(WindowRegistry& registry);
void RegisterAccountWindows(WindowRegistry& registry);

}  // namespace marlo
