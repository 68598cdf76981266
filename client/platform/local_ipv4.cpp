#include "client/platform/local_ipv4.h"

#include <QNetworkInterface>

namespace marlo::ui {

// Taken from the interfaces rather than from resolving the host name: on a
// Linux machine the host name usually resolves to 127.0.1.1 from /etc/hosts,
// which is no address on the shop's network.
QStringList LocalIPv4List() {
  QStringList list;
  for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
    const auto flags = nic.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack)) continue;
    for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback()) list << ip.toString();
    }
  }
  return list;
}

}  // namespace marlo::ui
