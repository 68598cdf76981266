// The windows of one part of the program that tell another part what they
// did, tied together here, where every part is known.
#pragma once

namespace marlo {

class WindowRegistry;

// After every part has registered its windows: a top-up of a
// sub-distributor shows the agent's new balance in the main window.
void TieWindows(WindowRegistry& registry);

}  // namespace marlo
