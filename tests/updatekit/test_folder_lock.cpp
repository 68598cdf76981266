// The hold on the program's directory: programs share it, an updater has it
// alone, each side is told who is in the way, and a holder that dies lets go.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "updatekit/folder_lock.h"

namespace marlo::updatekit {
namespace {

using Holder = FolderHold::Holder;

struct Folder {
  std::string dir;
  Folder() {
    char pattern[] = "/tmp/folder-hold-XXXXXX";
    dir = mkdtemp(pattern);
  }
  ~Folder() { std::filesystem::remove_all(dir); }
  // The updater's answer: its hold, or who has the directory.
  Holder updater() const {
    Holder holder = Holder::Nobody;
    return FolderHold::ForUpdate(dir, &holder) ? Holder::Nobody : holder;
  }
};

TEST(FolderHold, ProgramsShareAndAnUpdaterIsAlone) {
  Folder f;
  {
    auto first = FolderHold::ForProgram(f.dir);
    auto second = FolderHold::ForProgram(f.dir);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(f.updater(), Holder::Program);
    first.reset();
    EXPECT_EQ(f.updater(), Holder::Program);
  }
  Holder holder = Holder::Nobody;
  auto update = FolderHold::ForUpdate(f.dir, &holder);
  ASSERT_TRUE(update);
  EXPECT_FALSE(FolderHold::ForProgram(f.dir));
  EXPECT_EQ(f.updater(), Holder::Updater);
  update.reset();
  EXPECT_TRUE(FolderHold::ForProgram(f.dir));
}

TEST(FolderHold, KilledHolderLetsGo) {
  Folder f;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Holder holder;
    auto hold = FolderHold::ForUpdate(f.dir, &holder);
    if (write(ready[1], hold ? "y" : "n", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  EXPECT_FALSE(FolderHold::ForProgram(f.dir));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(FolderHold::ForProgram(f.dir));
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
}  // namespace marlo::updatekit
