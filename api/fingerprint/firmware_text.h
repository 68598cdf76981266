// Part A of the terminal fingerprint: the firmware's release date followed by
// its version text, as the kernel exposes them from the DMI tables
// (class/dmi/id/bios_date, class/dmi/id/bios_version). These are the two texts
// a PC firmware image carries at its fixed date and identification addresses,
// and both files are world-readable, so no privilege is needed.
#pragma once

#include <string>

namespace marlo {

// Date + version, each without its line end, the joined text trimmed; empty
// when neither file can be read.
std::string FirmwareText(const std::string& sysfsRoot);

}  // namespace marlo
