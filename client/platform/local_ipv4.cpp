#include "client/platform/local_ipv4.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace marlo::ui {

// Taken from the interfaces rather than from resolving the host name: on a
// Linux machine the host name usually resolves to 127.0.1.1 from /etc/hosts,
// which is no address on the shop's network. Read with getifaddrs() so that
// the login window does not load Qt's network stack for a list of addresses.
QStringList LocalIPv4List() {
  QStringList list;
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return list;
  for (const ifaddrs* i = all; i != nullptr; i = i->ifa_next) {
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
    const in_addr address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
    if ((ntohl(address.s_addr) >> 24) == 127) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address, text, sizeof text) != nullptr) list << QString::fromLatin1(text);
  }
  freeifaddrs(all);
  return list;
}

}  // namespace marlo::ui
