// The login window's server choice: labels shown for the addresses of
// ServerAdressList, matched to them by position.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

namespace marlo {

// "网通服务器", "电信服务器", then "备用服务器1", "备用服务器2", ... for every
// address beyond the third, then "本机". So n >= 3 addresses get n labels,
// the last one standing for the last address; fewer get three labels, and a
// label without an address at its position leaves the login on 127.0.0.1.
QStringList ServerLabels(size_t addressCount);

// The label shown at start: the position of the current address in the
// list, or the first label when it is not there.
int InitialServerLabel(const std::vector<std::string>& addresses, const std::string& current);

}  // namespace marlo
