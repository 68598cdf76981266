// The windows of the records part: the paged record windows, the windows
// on the agent's own account, the message windows and the sub-distributor
// list, registered with the main window's actions.
#pragma once

namespace marlo {

class WindowRegistry;

void RegisterRecordWindows(WindowRegistry& registry);

// Each half registers its own windows.
void RegisterPagedRecordWindows(WindowRegistry& registry);
void RegisterAccountWindows(WindowRegistry& registry);
void RegisterMessageWindows(WindowRegistry& registry);
void RegisterSubDistributorWindows(WindowRegistry& registry);
void RegisterJournalWindows(WindowRegistry& registry);

}  // namespace marlo
