// Whole updates against the real topupd: a version published with
// `topupd --publish`, offered by the update check, installed by the real
// calder program over a folder the clerk has worked in, whose files it never
// touches; the ways it can fail, each leaving the installed version byte for
// byte as it was and starting it again; and one program at a time.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QPointer>

#include <thread>

#include "calder/install/installer.h"
#include "client/core/data/local_database.h"
#include "client/core/journal/sale_journal.h"
#include "client/core/settings/ini_file.h"
#include "client/core/update/update_from_web.h"
#include "common/gbk.h"
#include "updatekit/clerk_files.h"
#include "updatekit/folder_lock.h"
#include "updatekit/swap.h"
#include "updatekit/update_manifest.h"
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
using updatekit::IsClerkFile;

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
    // The clerk's work: a sale whose outcome is unknown and a marketplace
    // order in the database, a receipt design with an item moved, the key,
    // a printed receipt, a grid's layout.
    {
      LocalDatabase db;
      SaleJournal journal;
      ASSERT_TRUE(db.open(program_.file("clidata.db")) && journal.open(program_.file("clidata.db")));
      ASSERT_TRUE(db.addTradeOrder({"13905190000", 50, 1, "已提交", 0, 0, "TB-20260601-1"}));
      ASSERT_GT(journal.begin({"话费", 5, 101, 1, "13800138000", Money::FromFen(5000)}), 0);
    }
    std::string design = ReadFile(std::string(MARLO_SOURCE_DIR) + "/client/platform/receipt/PayMoney.rpt");
    design.replace(design.find("x=\"247\""), 7, "x=\"300\"");
    WriteFile(program_.file("Report/PayMoney.rpt"), design);
    WriteFile(program_.file("CliSet.key"), "0123456789abcdef");
    WriteFile(program_.file("Receipts/20260601-101.pdf"), "%PDF receipt");
    WriteFile(program_.file("CLI_GETJFRECORD.ini"), "[GETJFRECORD]\r\nWidth0=120\r\n");
    // The new one: more than one part in the large file, a new folder.
    WriteFile(release_.file("marlo"), ProgramSaying("new"), true);
    WriteFile(release_.file("libtessin.so"), "tessin 2");
    std::string big(kUpdatePartSize + 1000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7919 >> 3);
    WriteFile(release_.file("NUMVOICE/big.wav"), big);
    WriteFile(release_.file("elp/manual/index.html"), "<h1>操作手册</h1>");
    WriteFile(release_.file("批量上传号码模板.xls"), "workbook");  // a GBK name in the list
    WriteFile(release_.file("templates/clidata.db"), "stock database 2");
    WriteFile(release_.file("templates/PayMoney.rpt"), "stock design 2");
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

  // As the login window starts it, unless told otherwise.
  std::pair<int, std::string> calder(const std::string& how = "--from-program") {
    return RunCommand(kBin + "calder --no-window " + how + " --dir " + program_.path() + " --port " +
               std::to_string(server_.updatePort()));
  }

  // The clerk's files as they are now.
  test::FolderPicture clerksFiles() {
    test::FolderPicture files;
    for (const auto& [path, content] : Picture(program_.path())) {
      if (path == "System.ini" || !IsClerkFile(path)) continue;
      files[path] = content;
    }
    return files;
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
  const test::FolderPicture clerks = clerksFiles();
  ASSERT_EQ(clerks.size(), 6u);  // the database, settings, key, design, receipt, layout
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
  // The clerk's files byte for byte, the journal's sale and the order row for
  // row; System.ini holds the new time and nothing else changed.
  EXPECT_EQ(clerksFiles(), clerks);
  SaleJournal journal;
  ASSERT_TRUE(journal.open(program_.file("clidata.db")));
  ASSERT_EQ(journal.unknown(5).size(), 1u);
  EXPECT_EQ(journal.unknown(5)[0].target, "13800138000");
  LocalDatabase db;
  ASSERT_TRUE(db.open(program_.file("clidata.db")));
  EXPECT_EQ(db.hasTradeOrder("TB-20260601-1"), true);
  EXPECT_EQ(ReadFile(program_.file("System.ini")),
            "[Config]\r\nUpdateServer=127.0.0.1\r\nBBUpdate=2026-06-01 12:00:00\r\n");
  EXPECT_FALSE(fs::exists(program_.file("UpdateTime.ini")));
  EXPECT_TRUE(fs::is_empty(program_.file(".calder")) ||
              fs::directory_iterator(program_.file(".calder"))->path().filename() == "lock");

  EXPECT_EQ(check(), 6);
  EXPECT_FALSE(fs::exists(program_.file("UpdateTime.ini")));
}

// A list that names the clerk's files (as one published by an older server
// does) installs the rest and leaves them alone, saying so in its log.
TEST_F(UpdateInstall, ListNamingTheClerksFilesInstallsTheRest) {
  const std::string listPath = server_.folder() + "/updates/" + kUpdateTimeFileName;
  const IniFile ini(listPath);
  auto list = ReadUpdateManifest([&](std::string_view s, std::string_view k) { return ini.readString(s, k); }, nullptr);
  ASSERT_TRUE(list);
  for (UpdateFileEntry e : std::vector<UpdateFileEntry>(list->files)) {
    if (e.folder != "templates") continue;
    e.folder = e.name == "clidata.db" ? "" : "Report";
    list->files.push_back(e);
  }
  ASSERT_EQ(list->files.size(), 9u);
  WriteFile(listPath, ToGbk(FormatUpdateManifest(*list)).value());
  const test::FolderPicture clerks = clerksFiles();

  ASSERT_EQ(check(), 5);
  const auto [status, out] = calder();
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("calder: clidata.db left alone: the clerk's files are never replaced by an update"),
            std::string::npos) << out;
  EXPECT_NE(out.find("calder: Report/PayMoney.rpt left alone"), std::string::npos) << out;
  EXPECT_EQ(started(), "new\n");
  EXPECT_EQ(clerksFiles(), clerks);
  EXPECT_EQ(ReadFile(program_.file("templates/clidata.db")), "stock database 2");
  EXPECT_EQ(ReadFile(program_.file("libtessin.so")), "tessin 2");
}

// One program at a time: the updater does not install while the program
// runs; started by the program, it waits for it to end and starts it again;
// started otherwise, it starts none.
TEST_F(UpdateInstall, UpdaterWaitsForTheProgram) {
  ASSERT_EQ(check(), 5);
  {
    const auto program = updatekit::FolderHold::ForProgram(program_.path());
    ASSERT_TRUE(program);
    const auto [status, out] = calder("");
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("程序正在运行，请先退出程序再升级"), std::string::npos) << out;
  }
  test::FolderPicture now = Picture(program_.path());
  now.erase(kUpdateTimeFileName);
  EXPECT_EQ(now, before_);
  EXPECT_FALSE(fs::exists(program_.file("started.txt")));

  // The program that started it ends a moment later.
  auto program = updatekit::FolderHold::ForProgram(program_.path());
  std::thread ending([&program] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    program.reset();
  });
  const auto [status, out] = calder("--from-program");
  ending.join();
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(started(), "new\n");

  // Nothing to install and nobody made way for it: no program is started.
  ASSERT_EQ(calder("").first, 1);  // the list is gone
  EXPECT_FALSE(WaitUntil([&] { return fs::exists(program_.file("started.txt")); }, 1500));
}

// A swap whose undo fails keeps its journal and the old files for the next
// start, and says the installed version is not as it was.
TEST_F(UpdateInstall, FailedUndoIsLeftForTheNextStart) {
  ASSERT_EQ(check(), 5);
  calder::Installer installer({program_.path(), server_.updatePort(), 2000, 5000},
                              [this](const calder::InstallProgress& p) {
    if (p.stage != calder::InstallProgress::Stage::Installing) return;
    // The program cannot go in, and the old library cannot go back.
    fs::remove(updatekit::WorkArea(program_.path()).staged("marlo"));
    fs::remove(program_.file("libtessin.so"));
    WriteFile(program_.file("libtessin.so/in-the-way"), "x");
  });
  std::string error;
  EXPECT_FALSE(installer.run(&error));
  EXPECT_FALSE(installer.intact());
  EXPECT_EQ(error.rfind("无法替换文件：", 0), 0u) << error;
  const updatekit::WorkArea area(program_.path());
  EXPECT_TRUE(fs::exists(area.journal()));
  EXPECT_TRUE(fs::exists(area.aside("libtessin.so")));

  // Once the way is clear, the next start puts back what was there when the
  // swap began (the folder the test made included).
  fs::remove(program_.file("libtessin.so"));
  EXPECT_EQ(updatekit::RecoverInterruptedUpdate(program_.path(), &error), updatekit::Recovery::RolledBack) << error;
  test::FolderPicture expected = before_;
  expected.erase("libtessin.so");
  expected["libtessin.so/in-the-way"] = "420:x";
  EXPECT_EQ(Picture(program_.path()), expected);
  EXPECT_FALSE(fs::exists(area.journal()));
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

// The real marlo started on a folder where an update was killed half-way
// through its swap: the manual set aside, the new one not yet in.
class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(kBin + "marlo", dir_.file("marlo"));
    WriteFile(dir_.file("elp/manual/index.html"), "old manual");
    WriteFile(dir_.file("DRJF.xml"), "old list");
    WriteFile(area_.staged("elp/manual/index.html"), "new manual");
    WriteFile(area_.staged("DRJF.xml"), "new list");
    const pid_t swapper = fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
      std::string error;
      updatekit::SwapIn(area_, {"DRJF.xml", "elp/manual/index.html"}, [](size_t done, size_t) {
        if (done == 3) raise(SIGKILL);
      }, &error);
      _exit(0);
    }
    waitpid(swapper, nullptr, 0);
    ASSERT_EQ(ReadFile(dir_.file("DRJF.xml")), "new list");
    ASSERT_FALSE(fs::exists(dir_.file("elp/manual/index.html")));
  }
  void TearDown() override {
    if (program_ > 0) {
      ::kill(program_, SIGKILL);
      waitpid(program_, nullptr, 0);
    }
  }

  // Started as the operator would, its standard error kept in a file.
  void start() {
    program_ = fork();
    ASSERT_GE(program_, 0);
    if (program_ == 0) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      if (!freopen(dir_.file("stderr.txt").c_str(), "w", stderr)) _exit(126);
      execl(dir_.file("marlo").c_str(), "marlo", static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  test::TempDir dir_;
  const updatekit::WorkArea area_{dir_.path()};
  pid_t program_ = 0;
};

// Its start undoes the swap before it goes on.
TEST_F(ProgramStart, UndoesAnInterruptedSwap) {
  start();
  EXPECT_TRUE(WaitUntil([&] {
    return ReadFile(dir_.file("elp/manual/index.html")) == "old manual" && !fs::exists(area_.journal()) &&
           !fs::exists(area_.dir() + "/new");
  }, 20000));
  EXPECT_EQ(ReadFile(dir_.file("DRJF.xml")), "old list");
}

// While an updater has the folder the program does not start, says why, and
// leaves the updater's work alone.
TEST_F(ProgramStart, RefusedWhileAnUpdaterHasTheFolder) {
  updatekit::FolderHold::Holder holder;
  const auto updater = updatekit::FolderHold::ForUpdate(dir_.path(), &holder);
  ASSERT_TRUE(updater);
  start();
  EXPECT_TRUE(WaitUntil([&] {
    return ReadFile(dir_.file("stderr.txt")).find("marlo: 系统正在升级，请在升级完成后再启动程序。") != std::string::npos;
  }, 20000)) << ReadFile(dir_.file("stderr.txt"));
  EXPECT_TRUE(fs::exists(area_.journal()));
  EXPECT_EQ(ReadFile(dir_.file("DRJF.xml")), "new list");
  EXPECT_FALSE(fs::exists(dir_.file("clidata.db")));
}

}  // namespace
}  // namespace marlo
