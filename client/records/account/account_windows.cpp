#include "client/records/record_windows.h"

namespace marlo {

void RegisterAccountWindows(WindowRegistry&) {}

}  // namespace marlo
