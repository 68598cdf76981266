/*
 * Builds and writes a batch of Windows route commands. MaskOfNetwork and LocalAddressFor turn each
 * extra route's network and gateway pattern into a mask and a local address. RouteScriptLines
 * assembles the batch around them, and WriteRouteScript puts it on disk.
 */
#include "client/shell/login/route_script.h"

#include <filesystem>
#include <fstream>

#include "client/core/state/program_dir.h"
#include "common/text.h"

namespace marlo {

std::string MaskOfNetwork(std::string_view network) {
  const std::vector<std::string> parts = SplitText(network, ".");
  if (parts.size() != 4) return {};
  size_t k = 0;
  while (k < parts.size() && parts[k] != "0") ++k;
  if (k == 0) return {};
  std::string mask;
  for (size_t i = 0; i < 4; ++i) {
    if (i > 0) mask += '.';
    mask += i < k ? "255" : "0";
  }
  return mask;
}

std::string LocalAddressFor(std::string_view gatewayPattern, const std::vector<std::string>& localAddresses) {
  const std::vector<std::string> pattern = SplitText(gatewayPattern, ".");
  if (pattern.size() != 4) return {};
  for (const std::string& address : localAddresses) {
    const std::vector<std::string> octets = SplitText(address, ".");
    for (size_t i = 0; i < 4; ++i) {
      // Reaching a "0" means every earlier octet matched; a pattern starting with "0" takes the
      // first address as it is.
      if (pattern[i] == "0") return address;
      if (i >= octets.size() || pattern[i] != octets[i]) break;
    }
  }
  return {};
}

std::vector<std::string> RouteScriptLines(const std::string& mainGateway, const std::vector<std::string>& extraRoutes,
                                          const std::vector<std::string>& localAddresses) {
  std::vector<std::string> lines{"route delete *", "route add -p 0.0.0.0 mask 0.0.0.0 " + mainGateway};
  if (!localAddresses.empty()) {
    for (const std::string& route : extraRoutes) {
      const std::vector<std::string> parts = SplitText(route, ",");
      if (parts.size() != 2) continue;
      const std::string mask = MaskOfNetwork(parts[0]);
      const std::string local = LocalAddressFor(parts[1], localAddresses);
      if (!mask.empty() && !local.empty()) lines.push_back("route add -p " + parts[0] + " mask " + mask + " " + local);
    }
  }
  lines.push_back(std::string("del ") + kRouteScriptName);
  return lines;
}

bool WriteRouteScript(const std::string& programDir, const std::vector<std::string>& lines, std::string* error) {
  const std::string path = JoinPath(programDir, kRouteScriptName);
  std::error_code ec;
  // The remove's error is ignored, so a file that is not there is no failure.
  std::filesystem::remove(path, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
  out.flush();
  // The stream is checked after the flush, so a failed open or a failed write both end in false.
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace marlo
