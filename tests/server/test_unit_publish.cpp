// Publishing a client version: the options, what is refused (leaving the
// published list as it was), and a damaged stored part repaired by the next
// publication.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/sha256.h"
#include "server/options.h"
#include "server/publish_update.h"

namespace marlo::topupd {
namespace {

namespace fs = std::filesystem;

struct Folders {
  std::string root;
  Folders() {
    char pattern[] = "/tmp/topupd-publish-XXXXXX";
    root = mkdtemp(pattern);
    fs::create_directories(root + "/release/elp");
  }
  ~Folders() { fs::remove_all(root); }
  void write(const std::string& path, const std::string& bytes) const {
    std::ofstream(root + "/" + path, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string read(const std::string& path) const {
    std::ifstream in(root + "/" + path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  Options options(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"--db", root + "/network.db", "--publish", root + "/release"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    auto o = ParseOptions(args, &error);
    EXPECT_TRUE(o) << error;
    return o.value_or(Options{});
  }
};

TEST(TopupdPublish, ListedBesideTheDatabaseOrRefused) {
  Folders f;
  f.write("release/marlo", "program");
  f.write("release/elp/help", "help");
  std::string summary, error;
  ASSERT_TRUE(PublishUpdate(f.options({"--update-time", "2026-06-01 12:00"}), &summary, &error)) << error;
  EXPECT_EQ(summary, "published 2 files (11 bytes, 2 new parts) as 2026-06-01 12:00:00 in " + f.root + "/updates");
  const std::string list = f.read("updates/UpdateTime.ini");
  EXPECT_EQ(list.rfind("[Update]\r\nUpdateTime=2026-06-01 12:00:00\r\n", 0), 0u) << list;
  EXPECT_NE(list.find("Folder=elp\r\n"), std::string::npos);
  EXPECT_EQ(f.read("updates/" + Sha256Hex("program")), "program");

  const struct {
    std::vector<std::string> extra;
    std::string file;  // added to the release
    std::string error;
  } refusals[] = {
      {{"--update-time", "soon"}, "", "--update-time needs YYYY-MM-DD or \"YYYY-MM-DD hh:nn:ss\""},
      {{}, "System.ini", f.root + "/release/System.ini: 不能通过升级替换的文件：System.ini"},
      {{}, "elp/ bad", f.root + "/release/elp/ bad: 文件名不合法： bad"},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.error);
    if (!r.file.empty()) f.write("release/" + r.file, "x");
    EXPECT_FALSE(PublishUpdate(f.options(r.extra), &summary, &error));
    EXPECT_EQ(error, r.error);
    EXPECT_EQ(f.read("updates/UpdateTime.ini"), list);
    if (!r.file.empty()) fs::remove(f.root + "/release/" + r.file);
  }
}

TEST(TopupdPublish, DamagedPartIsStoredAgain) {
  Folders f;
  f.write("release/marlo", "program");
  std::string summary, error;
  ASSERT_TRUE(PublishUpdate(f.options(), &summary, &error)) << error;
  f.write("updates/" + Sha256Hex("program"), "pro-gram");
  ASSERT_TRUE(PublishUpdate(f.options(), &summary, &error)) << error;
  EXPECT_NE(summary.find("1 new parts"), std::string::npos) << summary;
  EXPECT_EQ(f.read("updates/" + Sha256Hex("program")), "program");
}

}  // namespace
}  // namespace marlo::topupd
