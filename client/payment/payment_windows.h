// The payment window (action acAddPay), the goods stock window (acGood) and
// the catalog viewers of its business sales (acYWLC, acYYSTC) as the main
// window opens them.
#pragma once

namespace marlo {

class WindowRegistry;

void RegisterPaymentWindows(WindowRegistry& registry);

}  // namespace marlo
