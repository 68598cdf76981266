#include "api/fingerprint/firmware_text.h"

#include "api/fingerprint/sysfs.h"
#include "common/text.h"

namespace marlo {
namespace {

// A DMI text up to its first NUL or line end.
std::string DmiText(const std::string& path) {
  std::string text = ReadSmallFile(path).value_or(std::string());
  const size_t end = text.find_first_of(std::string_view("\0\n", 2));
  if (end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace

std::string FirmwareText(const std::string& sysfsRoot) {
  const std::string dir = sysfsRoot + "/class/dmi/id/";
  return Trim(DmiText(dir + "bios_date") + DmiText(dir + "bios_version"));
}

}  // namespace marlo
