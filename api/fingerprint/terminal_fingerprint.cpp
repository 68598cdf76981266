/*
 * Joins the firmware text, the first-disk serial and a constant salt, and returns MD5Hex of the
 * joined text.
 */
#include "api/fingerprint/terminal_fingerprint.h"

#include "api/fingerprint/disk_serial.h"
#include "api/fingerprint/firmware_text.h"
#include "common/md5.h"

namespace marlo {

namespace {
constexpr char kSalt[] = "Z&P3!]-K;7)1w/G<^5";
}

std::string TerminalFingerprint(const std::string& sysfsRoot) {
  return MD5Hex(FirmwareText(sysfsRoot) + FirstDiskSerial(sysfsRoot) + kSalt);
}

}  // namespace marlo
