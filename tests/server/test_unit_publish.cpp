// Publishing a client version: the options, what is refused (leaving the
// published list as it was), the clerk's files left out, a damaged stored
// part repaired by the next publication, and parts no list names removed.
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

// Each test builds its own temporary root with release/elp already made. The destructor removes
// the root and everything beneath it.
struct Folders {
  std::string root;
  Folders() {
    char pattern[] = "/tmp/topupd-publish-XXXXXX";
    root = mkdtemp(pattern);
    fs::create_directories(root + "/release/elp");
  }
  // Publishes, expecting success: the summary.
  std::string publish(std::vector<std::string>* leftOut = nullptr) const {
    std::string summary, error;
    std::vector<std::string> lines;
    EXPECT_TRUE(PublishUpdate(options(), &summary, leftOut ? leftOut : &lines, &error)) << error;
    return summary;
  }
  ~Folders() { fs::remove_all(root); }
  void write(const std::string& path, const std::string& bytes) const {
    // Parent folders are created first so that nested paths such as elp/help or Receipts/... can
    // be written directly.
    fs::create_directories(fs::path(root + "/" + path).parent_path());
    std::ofstream(root + "/" + path, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string read(const std::string& path) const {
    std::ifstream in(root + "/" + path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The database lies in root and the release folder is passed to --publish. As the first test's
  // summary shows, the parts then go to root/updates, beside the database. Extra flags are
  // appended, and on a parse failure the test fails and default Options are returned.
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
  std::vector<std::string> leftOut;
  // A fixed --update-time makes the summary and list predictable. The size is 11 bytes, "program"
  // (7) plus "help" (4); both parts are new and none is removed yet.
  ASSERT_TRUE(PublishUpdate(f.options({"--update-time", "2026-06-01 12:00"}), &summary, &leftOut, &error)) << error;
  EXPECT_EQ(summary, "published 2 files (11 bytes, 2 new parts, 0 parts no list names removed) as "
                     "2026-06-01 12:00:00 in " + f.root + "/updates");
  const std::string list = f.read("updates/UpdateTime.ini");
  // rfind with position 0 returns 0 only if the list starts with the section header and the time,
  // each line ending in CRLF.
  EXPECT_EQ(list.rfind("[Update]\r\nUpdateTime=2026-06-01 12:00:00\r\n", 0), 0u) << list;
  EXPECT_NE(list.find("Folder=elp\r\n"), std::string::npos);
  // A part is stored under the SHA-256 hex of its content and holds those bytes unchanged.
  EXPECT_EQ(f.read("updates/" + Sha256Hex("program")), "program");

  const struct {
    std::vector<std::string> extra;
    std::string file;  // added to the release
    std::string error;
  } refusals[] = {
      {{"--update-time", "soon"}, "", "--update-time needs YYYY-MM-DD or \"YYYY-MM-DD hh:nn:ss\""},
      {{}, "elp/ bad", f.root + "/release/elp/ bad: 文件名不合法： bad"},
  };
  // Each refusal must leave the list exactly as the first publication wrote it. A file added for a
  // case is removed afterwards, so the next case starts from the good release.
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.error);
    if (!r.file.empty()) f.write("release/" + r.file, "x");
    EXPECT_FALSE(PublishUpdate(f.options(r.extra), &summary, &leftOut, &error));
    EXPECT_EQ(error, r.error);
    EXPECT_EQ(f.read("updates/UpdateTime.ini"), list);
    if (!r.file.empty()) fs::remove(f.root + "/release/" + r.file);
  }
}

TEST(TopupdPublish, DamagedPartIsStoredAgain) {
  Folders f;
  f.write("release/marlo", "program");
  f.publish();
  // The stored part's bytes no longer match its hash name. The next publication counts it as one
  // new part and writes the right bytes back.
  f.write("updates/" + Sha256Hex("program"), "pro-gram");
  const std::string summary = f.publish();
  EXPECT_NE(summary.find("1 new parts"), std::string::npos) << summary;
  EXPECT_EQ(f.read("updates/" + Sha256Hex("program")), "program");
}

// A program folder as the clerk uses it, published as it is: only the
// program's files are listed, the stock copies among them.
TEST(TopupdPublish, ClerksFilesAreLeftOut) {
  Folders f;
  for (const char* path : {"marlo", "templates/clidata.db", "templates/PayMoney.rpt", "Report/logo.png",
                           "clidata.db", "clidata.db-wal", "CliSet.ini", "CliSet.key", "System.ini",
                           "Report/PayMoney.rpt", "Receipts/20260601-1.pdf", "CLI_GETJFRECORD.ini",
                           "UpdateTime.ini", ".calder/folder.lock"})
    f.write(std::string("release/") + path, path);
  std::vector<std::string> leftOut;
  const std::string summary = f.publish(&leftOut);
  // The expected lines are in byte order of the paths: the dot, then upper-case, then lower-case
  // names. Each line gives its reason.
  EXPECT_EQ(leftOut, (std::vector<std::string>{
                         "left out .calder/folder.lock (the updater's own)",
                         "left out CLI_GETJFRECORD.ini (the clerk's file)",
                         "left out CliSet.ini (the clerk's file)",
                         "left out CliSet.key (the clerk's file)",
                         "left out Receipts/20260601-1.pdf (the clerk's file)",
                         "left out Report/PayMoney.rpt (the clerk's file)",
                         "left out System.ini (the clerk's file)",
                         "left out UpdateTime.ini (the updater's own)",
                         "left out clidata.db (the clerk's file)",
                         "left out clidata.db-wal (the clerk's file)",
                     }));
  // Four files are published: marlo, the two under templates, and Report/logo.png. A clidata.db or
  // PayMoney.rpt under templates is kept, though the same name at the top or in Report is left
  // out.
  EXPECT_EQ(summary.rfind("published 4 files", 0), 0u) << summary;
  const std::string list = f.read("updates/UpdateTime.ini");
  for (const char* name : {"Name=marlo\r\n", "Name=clidata.db\r\nFolder=templates\r\n",
                           "Name=PayMoney.rpt\r\nFolder=templates\r\n", "Name=logo.png\r\nFolder=Report\r\n"})
    EXPECT_NE(list.find(name), std::string::npos) << name;
}

// A part stays while the list it belongs to or the one that list replaced
// names it (an update may be fetching the replaced version).
TEST(TopupdPublish, PartsNoListNamesAreRemoved) {
  Folders f;
  const auto stored = [&](const std::string& bytes) { return fs::exists(f.root + "/updates/" + Sha256Hex(bytes)); };
  f.write("release/marlo", "program 1");
  f.write("release/elp/help", "help 1");
  f.publish();
  f.write("release/marlo", "program 2");
  // "program 1" is still named by the list the new one replaced, so nothing is removed.
  EXPECT_NE(f.publish().find(" 0 parts no list names removed"), std::string::npos);
  EXPECT_TRUE(stored("program 1"));
  f.write("release/marlo", "program 3");
  f.write("updates/notes.txt", "the server's own file");
  // The new list and the one it replaced name program 3, program 2 and help 1. Program 1 is named
  // by neither, so exactly one part goes, while notes.txt is left in place.
  EXPECT_NE(f.publish().find(" 1 parts no list names removed"), std::string::npos);
  EXPECT_FALSE(stored("program 1"));
  EXPECT_TRUE(stored("program 2"));
  EXPECT_TRUE(stored("program 3"));
  EXPECT_TRUE(stored("help 1"));
  EXPECT_EQ(f.read("updates/notes.txt"), "the server's own file");
}

}  // namespace
}  // namespace marlo::topupd
