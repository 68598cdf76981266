// The route set-up of a counter behind two networks: with MainGateway set,
// the login writes VELMROUT.bat, a batch of route commands for the desktop's
// shell. This system never runs Windows route commands: the file is written
// beside the program for the administrator to apply, and a note says so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marlo {

inline constexpr char kRouteScriptName[] = "VELMROUT.bat";

// The mask of a network written with trailing zero octets: 10.0.0.0 gives
// 255.0.0.0, 192.168.1.0 gives 255.255.255.0. Empty unless the network has
// four parts and does not begin with a "0" part.
std::string MaskOfNetwork(std::string_view network);

// The first local address that agrees with the pattern in every octet before
// the pattern's first "0" octet (192.168.1.0 takes 192.168.1.23). Empty when
// the pattern has not four parts, no "0" octet, or no address agrees.
std::string LocalAddressFor(std::string_view gatewayPattern, const std::vector<std::string>& localAddresses);

// The batch's lines, in order: clear the table, the default route through the
// main gateway, one route per extra network ("network,gateway pattern") whose
// mask and local address are known (only when this computer has an IPv4
// address), and the batch deleting itself.
std::vector<std::string> RouteScriptLines(const std::string& mainGateway, const std::vector<std::string>& extraRoutes,
                                          const std::vector<std::string>& localAddresses);

// Replaces programDir/VELMROUT.bat with the lines (CRLF, as the batch
// interpreter expects). False with the reason when it cannot be written.
bool WriteRouteScript(const std::string& programDir, const std::vector<std::string>& lines,
                      std::string* error = nullptr);

}  // namespace marlo
