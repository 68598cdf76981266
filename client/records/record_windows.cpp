/*
 * Registers every records window by calling each part's registration function in turn.
 */
#include "client/records/record_windows.h"

namespace marlo {

void RegisterRecordWindows(WindowRegistry& registry) {
  RegisterPagedRecordWindows(registry);
  RegisterAccountWindows(registry);
  RegisterMessageWindows(registry);
  RegisterSubDistributorWindows(registry);
  RegisterJournalWindows(registry);
}

}  // namespace marlo
