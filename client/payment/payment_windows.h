// The payment window as the main window's action acAddPay opens it.
#pragma once

namespace marlo {

class WindowRegistry;

void RegisterPaymentWindows(WindowRegistry& registry);

}  // namespace marlo
