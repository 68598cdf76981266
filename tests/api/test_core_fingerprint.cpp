// The terminal fingerprint over fixture sysfs trees. Expected digests were
// computed with md5sum over the texts the sources should yield plus the salt.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "api/fingerprint/terminal_fingerprint.h"

namespace marlo {
namespace {

namespace fs = std::filesystem;

// One fixture case: a name for the trace, the files to create under a fresh root, and the digest
// TerminalFingerprint must return for it.
struct Tree {
  const char* name;
  // A key ending in '/' creates only that directory, with no file written.
  std::map<std::string, std::string> files;  // path under the root -> content
  const char* expected;
};

// Creates a unique directory under /tmp and writes each entry in binary mode, creating parent
// directories as needed; the caller removes the tree.
fs::path MakeTree(const std::map<std::string, std::string>& files) {
  char pattern[] = "/tmp/tessin-fp-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  for (const auto& [path, content] : files) {
    const fs::path file = root / path;
    fs::create_directories(file.parent_path());
    // For "block/loop0/" the parent path is root/block/loop0, so create_directories has already
    // made the directory and nothing more is needed.
    if (path.back() == '/') continue;  // a directory only
    std::ofstream(file, std::ios::binary) << content;
  }
  return root;
}

TEST(TerminalFingerprint, DigestsFirmwareTextDiskSerialAndSalt) {
  // The serial cut to 20 bytes is "ABC123" plus 14 spaces, which trims to "ABC123", the same
  // serial the vpd_pg80 case carries; the two cases therefore share a digest. The vpd_pg80 content
  // is built with an explicit length of 10 so that its zero bytes are kept.
  const std::vector<Tree> trees = {
      {"nothing readable: the salt alone", {}, "61DEE68F399E667D44C579888C6E5772"},
      {"date, version and the first disk's serial",
       {{"class/dmi/id/bios_date", "03/14/2019\n"},
        {"class/dmi/id/bios_version", "1.2.3 \n"},
        {"block/loop0/", ""},
        {"block/vdb/serial", "OTHER\n"},
        {"block/sda/device/serial", " S3Z9NB0K123456X     \n"}},
       "0E47C5A183714CB72DF668E679F4CB38"},
      {"firmware only", {{"class/dmi/id/bios_date", "03/14/2019\n"}, {"class/dmi/id/bios_version", "1.2.3\n"}},
       "BFB7AE9D7CBCF4CDC3B842471BAAF1CB"},
      {"serial cut to 20 bytes, then trimmed",
       {{"block/nvme0n1/device/serial", "ABC123              TAIL\n"}, {"block/nvme0n1p1/serial", "NO"}},
       "5E94036E4B75020A39705C7914853031"},
      {"serial from the unit serial number page",
       {{"block/sda/device/vpd_pg80", std::string("\x00\x80\x00\x06" "ABC123", 10)}},
       "5E94036E4B75020A39705C7914853031"},
      {"first disk without a serial: the next one is not used",
       {{"class/dmi/id/bios_date", "03/14/2019"}, {"block/sda/device/", ""}, {"block/sdb/device/serial", "X"}},
       "9C93D4B4998E742FDD54FB25009DAE84"},
  };
  // Each tree gets its own root, which is removed after its check, so no case sees another's
  // files.
  for (const Tree& t : trees) {
    SCOPED_TRACE(t.name);
    const fs::path root = MakeTree(t.files);
    EXPECT_EQ(TerminalFingerprint(root.string()), t.expected);
    fs::remove_all(root);
  }
}

// A root that does not exist yields the same digest as an empty tree.
TEST(TerminalFingerprint, MissingRootGivesTheSaltDigest) {
  EXPECT_EQ(TerminalFingerprint("/nonexistent/tessin"), "61DEE68F399E667D44C579888C6E5772");
}

}  // namespace
}  // namespace marlo
