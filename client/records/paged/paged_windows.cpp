// The ten paged record windows, each opened by its main-window action as a
// single maximized child window.
#include "client/records/paged/record_form.h"
#include "client/records/paged/record_member.h"
#include "client/records/record_windows.h"
#include "client/shell/main/window_registry.h"

namespace marlo {

// Pairs each main-window action name with its member builder; the list is built once on first use
// and shared.
const std::vector<MemberAction>& RecordMemberActions() {
  static const std::vector<MemberAction> actions = {
      {"acJFRecord", PaymentRecordMember},     {"acCZRecord", TopUpRecordMember},
      {"acOtherPay", AllPaymentsRecordMember}, {"acFindAddPhone", NumberRecordMember},
      {"acLeaveMesRec", MessageRecordMember},  {"acMoneyCardRecord", CardRecordMember},
      {"acKD", ParcelRecordMember},            {"acKDZJ", BroadbandRecordMember},
      {"acLEDGG", LedRecordMember},            {"acSJYWRecord", DataServiceRecordMember},
  };
  return actions;
}

void RegisterPagedRecordWindows(WindowRegistry& registry) {
  for (const MemberAction& entry : RecordMemberActions()) {
    RecordMember (*make)() = entry.make;
    // A member is built once here only to read its class name. The window factory captures the
    // builder and builds a fresh member for every window it opens, each as a single instance.
    registry.Register(QLatin1String(entry.action),
                      {WindowKind::Single, make().className,
                       [make](TMainForm& main) -> QWidget* { return new TRecordForm(make(), main); }, {}, true});
  }
}

}  // namespace marlo
