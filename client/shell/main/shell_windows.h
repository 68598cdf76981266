// The windows of the shell itself that the main window's actions open:
// settings, the receipt designer, the home page, the office-system page
// and the photo window.
#pragma once

namespace marlo {

class WindowRegistry;

void RegisterShellWindows(WindowRegistry& registry);

}  // namespace marlo
