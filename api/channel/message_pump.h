// The caller's message pump: keeps a window responsive while the library waits.
#pragma once

namespace marlo {

void SetPump(void (*pump)());

// Calls the pump once, when one is set. Called between the 10 ms polls of a
// busy wait.
void PumpMessages();

// After InitIdAntiFreeze the pump also runs between the slices of blocking
// socket waits; CloseAPI(true) turns that off again.
void SetAntiFreeze(bool on);
bool AntiFreeze();

// The wait hook given to connections: pumps only while anti-freeze is on.
void PumpDuringSocketWait();

}  // namespace marlo
