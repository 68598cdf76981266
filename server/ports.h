// The dispatch table of each port.
#pragma once

#include "server/dispatch.h"

namespace marlo::topupd {

DispatchTable MainPortTable();
DispatchTable MessagePortTable();
DispatchTable UpdatePortTable();

}  // namespace marlo::topupd
