// The windows of the marketplace part, registered with the main window's actions.
#pragma once

namespace marlo {

class WindowRegistry;

void RegisterMarketWindows(WindowRegistry& registry);

}  // namespace marlo
