/*
 * Builds the server labels for a number of addresses and picks the label that matches the current
 * address.
 */
#include "client/shell/login/server_labels.h"

#include <algorithm>

namespace marlo {

QStringList ServerLabels(size_t addressCount) {
  QStringList labels{QStringLiteral("网通服务器"), QStringLiteral("电信服务器")};
  // For 5 addresses, i runs over 3 and 4, adding 备用服务器1 and 备用服务器2.
  for (size_t i = 3; i < addressCount; ++i) labels << QStringLiteral("备用服务器%1").arg(i - 2);
  labels << QStringLiteral("本机");
  return labels;
}

int InitialServerLabel(const std::vector<std::string>& addresses, const std::string& current) {
  const auto it = std::find(addresses.begin(), addresses.end(), current);
  return it == addresses.end() ? 0 : static_cast<int>(it - addresses.begin());
}

}  // namespace marlo
