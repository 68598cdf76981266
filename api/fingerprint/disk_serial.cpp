/*
 * Picks the alphabetically first whole-disk entry under the sysfs block directory and reads its
 * serial from the first readable source. Name matching accepts sd, hd, vd and xvd followed only by
 * lower-case letters, or nvme<digits>n<digits>, so partitions are rejected. When the plain serial
 * files cannot be read, the serial is taken from the unit serial number page, located through its
 * header. Each serial is cut at the first NUL or at 20 bytes, then trimmed.
 */
#include "api/fingerprint/disk_serial.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "api/fingerprint/sysfs.h"
#include "common/text.h"

namespace marlo {
namespace {

constexpr size_t kSerialBytes = 20;

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

bool AllLetters(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A whole disk by its kernel name: "sda", "vdb", "xvda", "hdc", "nvme0n1".
bool IsDiskName(std::string_view name) {
  // "sda1" fails AllLetters on the digit, and a bare "sd" fails because AllLetters rejects an
  // empty rest.
  for (std::string_view prefix : {"xvd", "sd", "hd", "vd"}) {
    if (name.substr(0, prefix.size()) == prefix) return AllLetters(name.substr(prefix.size()));
  }
  if (name.substr(0, 4) == "nvme") {
    const std::string_view rest = name.substr(4);
    const size_t n = rest.find('n');
    // "nvme0n1" leaves rest "0n1", with digits on both sides of the 'n'. "nvme0n1p2" fails because
    // of its "1p2".
    return n != std::string_view::npos && AllDigits(rest.substr(0, n)) && AllDigits(rest.substr(n + 1));
  }
  return false;
}

std::optional<std::string> FirstDisk(const std::string& blockDir) {
  std::vector<std::string> names;
  std::error_code ec;
  // A directory that cannot be opened, or an iteration error, ends the scan with whatever names
  // were collected.
  for (std::filesystem::directory_iterator it(blockDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (IsDiskName(name)) names.push_back(std::move(name));
  }
  if (names.empty()) return std::nullopt;
  // Plain string order applies: "nvme0n1" sorts before "sda", and "sdaa" before "sdb".
  return *std::min_element(names.begin(), names.end());
}

// The unit serial number page: a 4-byte header (byte 3 = length), then the text.
std::optional<std::string> SerialFromVpdPage(const std::string& page) {
  // Byte 1 must be the page code 0x80.
  if (page.size() < 4 || static_cast<uint8_t>(page[1]) != 0x80) return std::nullopt;
  const size_t length = static_cast<uint8_t>(page[3]);
  // substr stops at the end of the data, so a length byte larger than what was read cannot
  // overrun.
  return page.substr(4, length);
}

std::string Finish(std::string serial) {
  // find returns npos when there is no NUL, so the minimum falls to the size or the 20-byte limit.
  serial.resize(std::min({serial.size(), serial.find('\0'), kSerialBytes}));
  return Trim(serial);
}

}  // namespace

std::string FirstDiskSerial(const std::string& sysfsRoot) {
  const std::optional<std::string> disk = FirstDisk(sysfsRoot + "/block");
  if (!disk) return {};
  const std::string dir = sysfsRoot + "/block/" + *disk;
  for (const char* file : {"/device/serial", "/serial"}) {
    if (auto text = ReadSmallFile(dir + file)) return Finish(*text);
  }
  if (auto page = ReadSmallFile(dir + "/device/vpd_pg80")) {
    if (auto serial = SerialFromVpdPage(*page)) return Finish(*serial);
  }
  return {};
}

}  // namespace marlo
