#include "client/records/record_windows.h"

namespace marlo {

void RegisterPagedRecordWindows(WindowRegistry&) {}

}  // namespace marlo
