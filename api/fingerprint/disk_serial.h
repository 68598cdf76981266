// Part B of the terminal fingerprint: the serial number of the computer's
// first disk.
#pragma once

#include <string>

namespace marlo {

// The first whole disk under <sysfsRoot>/block (names sorted; sd*, hd*, vd*,
// xvd* and nvme*n*, never partitions, loop or RAM devices). Its serial is read
// from <disk>/device/serial, <disk>/serial, or the unit serial number page
// <disk>/device/vpd_pg80, in that order. Like the drive's identify data the
// serial is at most 20 bytes; the result is trimmed. Empty when there is no
// such disk or none of the sources can be read: the next disk is not tried,
// so the fingerprint does not change when a second disk comes or goes.
std::string FirstDiskSerial(const std::string& sysfsRoot);

}  // namespace marlo
