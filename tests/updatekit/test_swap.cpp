// The swap of staged files, interrupted at every step: after the next start's
// roll-back the old files are there byte for byte and the program runs.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "updatekit/swap.h"
#include "program_folder.h"

namespace marlo::updatekit {
namespace {

namespace fs = std::filesystem;
using test::Picture;
using test::ProgramSaying;
using test::ReadFile;
using test::WriteFile;

// An installed version and a new one staged: two files replaced, one new in
// a new folder, one left alone, the program last.
class SwapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/calder-swap-XXXXXX";
    dir_ = mkdtemp(pattern);
    WriteFile(dir_ + "/marlo", ProgramSaying("old"), true);
    WriteFile(dir_ + "/libtessin.so", "tessin 1");
    WriteFile(dir_ + "/System.ini", "[Config]\r\nBBUpdate=2026-01-01\r\n");
    WriteFile(dir_ + "/CliSet.ini", "[ServerSet]\r\n");
    WriteFile(area().staged("libtessin.so"), "tessin 2");
    WriteFile(area().staged("elp/manual/index.html"), "<p>new</p>");
    WriteFile(area().staged("System.ini"), "[Config]\r\nBBUpdate=2026-06-01 12:00:00\r\n");
    WriteFile(area().staged("marlo"), ProgramSaying("new"), true);
    before_ = Picture(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  WorkArea area() const { return WorkArea(dir_); }

  std::string dir_;
  const std::vector<std::string> paths_{"libtessin.so", "elp/manual/index.html", "System.ini", "marlo"};
  static constexpr size_t kRenames = 7;  // two for each replaced file, one for the new one
  test::FolderPicture before_;

  // After the roll-back: the old files exactly, nothing left in the work
  // area, and the old program runs.
  void expectOldVersion() {
    auto now = Picture(dir_);
    EXPECT_EQ(now, before_);
    EXPECT_FALSE(fs::exists(area().journal()));
    EXPECT_FALSE(fs::exists(area().dir() + "/new"));
    EXPECT_FALSE(fs::exists(area().dir() + "/old"));
    EXPECT_EQ(test::RunCommand(dir_ + "/marlo"), std::make_pair(0, std::string("old\n")));
  }
};

TEST_F(SwapTest, CommittedSwapInstallsEverything) {
  std::string error;
  std::vector<size_t> steps;
  ASSERT_EQ(SwapIn(area(), paths_, [&](size_t done, size_t total) { steps.push_back(done * 10 + total); }, &error),
            SwapResult::Installed)
      << error;
  EXPECT_EQ(steps.size(), kRenames);
  EXPECT_EQ(ReadFile(dir_ + "/libtessin.so"), "tessin 2");
  EXPECT_EQ(ReadFile(dir_ + "/elp/manual/index.html"), "<p>new</p>");
  EXPECT_EQ(ReadFile(dir_ + "/CliSet.ini"), "[ServerSet]\r\n");
  EXPECT_EQ(test::RunCommand(dir_ + "/marlo").second, "new\n");
  EXPECT_FALSE(fs::exists(area().journal()));
  EXPECT_FALSE(fs::exists(area().dir() + "/old"));
  // Nothing to undo at the next start.
  EXPECT_EQ(RecoverInterruptedUpdate(dir_, &error), Recovery::Nothing);
  EXPECT_EQ(ReadFile(dir_ + "/libtessin.so"), "tessin 2");
}

TEST_F(SwapTest, KilledAfterAnyRenameIsUndoneByTheNextStart) {
  for (size_t killAt = 1; killAt <= kRenames; ++killAt) {
    SCOPED_TRACE(killAt);
    if (killAt > 1) {
      TearDown();
      SetUp();
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string error;
      SwapIn(area(), paths_, [killAt](size_t done, size_t) {
        if (done == killAt) raise(SIGKILL);
      }, &error);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_NE(Picture(dir_), before_);
    std::string error;
    EXPECT_EQ(RecoverInterruptedUpdate(dir_, &error), Recovery::RolledBack) << error;
    expectOldVersion();
  }
}

TEST_F(SwapTest, FailedRenameIsUndoneAtOnce) {
  fs::remove(area().staged("System.ini"));  // the third file cannot move in
  std::string error;
  EXPECT_EQ(SwapIn(area(), paths_, {}, &error), SwapResult::RolledBack);
  EXPECT_NE(error.find("System.ini"), std::string::npos) << error;
  expectOldVersion();
}

// An undo that cannot be done at once is left to the next start: the
// journal and the files set aside stay.
TEST_F(SwapTest, FailedUndoKeepsWhatTheNextStartNeeds) {
  fs::remove(area().staged("System.ini"));  // the third file cannot move in
  std::string error;
  // Once the new library is in, something stands in the way of the old one
  // going back: a folder where it was.
  const auto blocked = SwapIn(area(), paths_, [this](size_t done, size_t) {
    if (done != 2) return;
    fs::remove(dir_ + "/libtessin.so");
    WriteFile(dir_ + "/libtessin.so/in-the-way", "x");
  }, &error);
  EXPECT_EQ(blocked, SwapResult::RollBackFailed) << error;
  EXPECT_NE(error.find("System.ini"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(area().journal()));
  EXPECT_EQ(ReadFile(area().aside("libtessin.so")), "tessin 1");

  // A start meanwhile cannot finish it either, and keeps it all.
  EXPECT_EQ(RecoverInterruptedUpdate(dir_, &error), Recovery::Failed);
  EXPECT_TRUE(fs::exists(area().journal()));
  EXPECT_EQ(ReadFile(area().aside("libtessin.so")), "tessin 1");
  // Once the way is clear, the next start puts the old version back.
  fs::remove_all(dir_ + "/libtessin.so");
  EXPECT_EQ(RecoverInterruptedUpdate(dir_, &error), Recovery::RolledBack) << error;
  expectOldVersion();
}

TEST_F(SwapTest, UpdaterAtWorkIsLeftAlone) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    SwapIn(area(), paths_, [](size_t done, size_t) {
      if (done == 3) raise(SIGKILL);
    }, &error);
    _exit(0);
  }
  waitpid(child, nullptr, 0);
  const auto picture = Picture(dir_);
  {
    const auto lock = WorkAreaLock::tryTake(area(), false);
    ASSERT_TRUE(lock);
    std::string error;
    EXPECT_EQ(RecoverInterruptedUpdate(dir_, &error), Recovery::Nothing);
    EXPECT_EQ(Picture(dir_), picture);
    EXPECT_TRUE(fs::exists(area().journal()));
  }
  std::string error;
  EXPECT_EQ(RecoverInterruptedUpdate(dir_, &error), Recovery::RolledBack);
  expectOldVersion();
}

}  // namespace
}  // namespace marlo::updatekit
