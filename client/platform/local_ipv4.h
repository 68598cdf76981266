// This computer's IPv4 addresses, for the login's route set-up.
#pragma once

#include <QStringList>

namespace marlo::ui {

// The IPv4 addresses (dotted form) of the network interfaces that are up,
// loopback left out, in the system's interface order. Empty when there are
// none.
QStringList LocalIPv4List();

}  // namespace marlo::ui
