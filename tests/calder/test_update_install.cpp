// Whole updates against the real topupd: a version published with
// `topupd --publish`, offered by the update check, installed by the real
// calder program; and the ways it can fail, each leaving the installed
// version byte for byte as it was and starting it again.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QPointer>

#include "calder/swap/swap.h"
#include "client/core/settings/ini_file.h"
#include "client/core/update/update_from_web.h"
#include "common/update_manifest.h"
#include "event_loop.h"
#include "notes.h"
#include "program_folder.h"
#include "temp_dir.h"
#include "topupd_process.h"

namespace marlo {
namespace {

namespace fs = std::filesystem;
using test::Picture;
using test::ProgramSaying;
using test::ReadFile;
using test::RunCommand;
using test::WaitUntil;
using test::WriteFile;

const std::string kBin = std::string(MARLO_BINARY_DIR) + "/bin/";

class UpdateInstall : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(server_.running());
    // The installed version.
    WriteFile(program_.file("marlo"), ProgramSaying("old"), true);
    WriteFile(program_.file("libtessin.so"), "tessin 1");
    // calder verifies the update server as the program does: against the CA CliSet.ini names.
    WriteFile(program_.file("CliSet.ini"), "[ServerSet]\r\nLastLoginNo=8001\r\nCAFile=" + server_.caFile() + "\r\n");
    WriteFile(program_.file("System.ini"), "[Config]\r\nUpdateServer=127.0.0.1\r\nBBUpdate=2026-01-01\r\n");
    // The new one: more than one part in the large file, a new folder.
    WriteFile(release_.file("marlo"), ProgramSaying("new"), true);
    WriteFile(release_.file("libtessin.so"), "tessin 2");
    std::string big(kUpdatePartSize + 1000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7919 >> 3);
    WriteFile(release_.file("NUMVOICE/big.wav"), big);
    WriteFile(release_.file("elp/manual/index.html"), "<h1>操作手册</h1>");
    WriteFile(release_.file("批量上传号码模板.xls"), "workbook");  // a GBK name in the list
    auto [status, out] = RunCommand(kBin + "topupd --db " + server_.dbPath() + " --publish " + release_.path() +
                             " --update-time '2026-06-01 12:00:00'");
    ASSERT_EQ(status, 0) << out;
    before_ = Picture(program_.path());
  }

  // The login window's check: 5 when newer (UpdateTime.ini then stays), 6 not.
  int check() {
    test::UpdateNotes notes;
    QObject window;
    QPointer<TUpdateFromWeb> worker = new TUpdateFromWeb(
        kUpdateCheckOnly, notes.handler(&window), {program_.path(), server_.updatePort(), 2000, 5000, 1});
    EXPECT_TRUE(WaitUntil([&] { return notes.finished() && worker.isNull(); }));
    return notes.seen.empty() ? -1 : notes.seen[notes.seen.size() - 3].first;
  }

  std::pair<int, std::string> calder() {
    return RunCommand(kBin + "calder --no-window --dir " + program_.path() + " --port " +
               std::to_string(server_.updatePort()));
  }

  // The started program wrote its word.
  std::string started() {
    WaitUntil([&] { return fs::exists(program_.file("started.txt")); }, 10000);
    std::string word = ReadFile(program_.file("started.txt"));
    fs::remove(program_.file("started.txt"));
    return word;
  }

  // The stored part of a published file, by its path.
  std::string storedPart(const std::string& path, size_t index = 0) {
    const std::string folder = server_.folder() + "/updates/";
    const IniFile ini(folder + kUpdateTimeFileName);
    const auto list = ReadUpdateManifest([&](std::string_view s, std::string_view k) { return ini.readString(s, k); }, nullptr);
    for (const UpdateFileEntry& e : list->files)
      if (e.path() == path) return folder + e.parts.at(index);
    ADD_FAILURE() << path << " not published";
    return {};
  }

  test::TopupdProcess server_;
  test::TempDir program_;
  test::TempDir release_;
  test::FolderPicture before_;
};

TEST_F(UpdateInstall, PublishedVersionIsOfferedInstalledAndStarted) {
  ASSERT_EQ(check(), 5);
  ASSERT_TRUE(fs::exists(program_.file("UpdateTime.ini")));
  const auto [status, out] = calder();
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(started(), "new\n");

  auto now = Picture(program_.path());
  for (const auto& [path, content] : Picture(release_.path())) {
    EXPECT_EQ(now[path], content) << path;
    now.erase(path);
  }
  // What the update did not list is kept; System.ini holds the new time.
  EXPECT_EQ(now["CliSet.ini"], before_["CliSet.ini"]);
  EXPECT_EQ(ReadFile(program_.file("System.ini")),
            "[Config]\r\nUpdateServer=127.0.0.1\r\nBBUpdate=2026-06-01 12:00:00\r\n");
  EXPECT_FALSE(fs::exists(program_.file("UpdateTime.ini")));
  EXPECT_TRUE(fs::is_empty(program_.file(".calder")) ||
              fs::directory_iterator(program_.file(".calder"))->path().filename() == "lock");

  EXPECT_EQ(check(), 6);
  EXPECT_FALSE(fs::exists(program_.file("UpdateTime.ini")));
}

TEST_F(UpdateInstall, FailedUpdateKeepsTheInstalledVersion) {
  const struct Case {
    const char* name;
    std::function<void(UpdateInstall&)> spoil;
    const char* error;
  } cases[] = {
      {"a part altered on the server",
       [](UpdateInstall& t) {
         std::string part = ReadFile(t.storedPart("marlo"));
         part[part.size() / 2] ^= 1;
         WriteFile(t.storedPart("marlo"), part);
       },
       "文件校验失败：marlo"},
      {"a part missing on the server", [](UpdateInstall& t) { fs::remove(t.storedPart("NUMVOICE/big.wav", 1)); },
       "下载文件失败：NUMVOICE/big.wav"},
      {"a list naming a file outside the program's folder",
       [](UpdateInstall& t) {
         const std::string list = t.server_.folder() + "/updates/" + kUpdateTimeFileName;
         IniFile(list).writeString("File1", "Folder", "../elsewhere");
       },
       "升级文件列表有误：目录不合法：../elsewhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.spoil(*this);
    ASSERT_EQ(check(), 5);
    const auto [status, out] = calder();
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find(c.error), std::string::npos) << out;
    EXPECT_EQ(started(), "old\n");
    EXPECT_EQ(Picture(program_.path()), before_);
    EXPECT_FALSE(fs::exists(program_.file(".calder/new")));
    // The next check asks the server again.
    EXPECT_FALSE(fs::exists(program_.file("UpdateTime.ini")));
  }
}

// The program's own start undoes a swap killed half-way before it goes on:
// the real marlo, started on a folder where that happened.
TEST(ProgramStart, UndoesAnInterruptedSwap) {
  test::TempDir dir;
  fs::copy_file(kBin + "marlo", dir.file("marlo"));
  WriteFile(dir.file("Report/PayMoney.rpt"), "old template");
  WriteFile(dir.file("DRJF.xml"), "old list");
  const calder::WorkArea area(dir.path());
  WriteFile(area.staged("Report/PayMoney.rpt"), "new template");
  WriteFile(area.staged("DRJF.xml"), "new list");
  const pid_t swapper = fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    std::string error;
    calder::SwapIn(area, {"DRJF.xml", "Report/PayMoney.rpt"}, [](size_t done, size_t) {
      if (done == 3) raise(SIGKILL);  // the template is aside, the new one not yet in
    }, &error);
    _exit(0);
  }
  waitpid(swapper, nullptr, 0);
  ASSERT_EQ(ReadFile(dir.file("DRJF.xml")), "new list");
  ASSERT_FALSE(fs::exists(dir.file("Report/PayMoney.rpt")));

  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execl(dir.file("marlo").c_str(), "marlo", static_cast<char*>(nullptr));
    _exit(127);
  }
  const bool undone = WaitUntil([&] {
    return ReadFile(dir.file("Report/PayMoney.rpt")) == "old template" && !fs::exists(area.journal()) &&
           !fs::exists(area.dir() + "/new");
  }, 20000);
  ::kill(program, SIGKILL);
  waitpid(program, nullptr, 0);
  EXPECT_TRUE(undone);
  EXPECT_EQ(ReadFile(dir.file("DRJF.xml")), "old list");
}

}  // namespace
}  // namespace marlo
