// The update check without a server: a file left from an earlier run, and no
// server to reach.
#include <gtest/gtest.h>

#include <unistd.h>

#include "client/core/update/update_from_web.h"
#include "event_loop.h"
#include "loopback_socket.h"
#include "notes.h"
#include "temp_dir.h"

namespace marlo {
namespace {

using test::Spin;
using test::TempDir;
using test::UpdateNotes;
using test::WaitUntil;

// A loopback port nothing listens on.
int ClosedPort() {
  int port = 0;
  const int fd = testsupport::BindToLoopback(&port);
  if (fd >= 0) close(fd);
  return port;
}

UpdateNotes RunCheck(const TempDir& dir, QObject* window, int port) {
  UpdateNotes notes;
  QPointer<TUpdateFromWeb> worker =
      new TUpdateFromWeb(kUpdateCheckOnly, notes.handler(window), {dir.path(), port, 2000, 2000, 1});
  EXPECT_TRUE(WaitUntil([&] { return notes.finished() && worker.isNull(); }));
  return notes;
}

TEST(UpdateCheck, FileLeftFromAnEarlierRunIsUsedWithoutTheServer) {
  struct Case {
    const char* updateTime;  // nullptr: no key in the file
    const char* installed;   // nullptr: no BBUpdate (the installed version counts as now)
    int kind;
  } cases[] = {
      {"2099-01-01 10:00:00", "2024-05-01", 5},
      {"2024-05-01", "2024-05-01 00:00:01", 6},
      {"2024-05-01 00:00:01", "2024-05-01", 5},
      {"2099-01-01", nullptr, 5},
      {"2020-01-01 08:00:00", nullptr, 6},
      {nullptr, "2007-08-31", 5},  // a file without the key reads 2007-09-01
      {nullptr, nullptr, 6},
      {"not a date", "2007-08-31", 5},
  };
  QObject window;
  const int port = ClosedPort();
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("UpdateTime.ini", c.updateTime ? std::string("[Update]\nUpdateTime=") + c.updateTime + "\n" : "[Update]\n");
    if (c.installed) dir.write("System.ini", std::string("[Config]\nBBUpdate=") + c.installed + "\n");
    const UpdateNotes notes = RunCheck(dir, &window, port);
    EXPECT_EQ(notes.kinds(), (std::vector<int>{c.kind, 4, 10})) << (c.updateTime ? c.updateTime : "-");
    // A newer version's file stays for the updater.
    EXPECT_EQ(std::filesystem::exists(dir.file("UpdateTime.ini")), c.kind == 5);
  }
}

TEST(UpdateCheck, NoServerToReach) {
  TempDir dir;
  dir.write("System.ini", "[Config]\nUpdateServer=,  ,\nBBUpdate=2024-05-01\n");
  QObject window;
  const UpdateNotes notes = RunCheck(dir, &window, ClosedPort());
  EXPECT_EQ(notes.kinds(), (std::vector<int>{0, 1, 1, 1, 0, 6, 4, 10}));
  EXPECT_EQ(notes.seen.front().second, "开始更新文件 UpdateTime.ini");
  EXPECT_EQ(notes.seen[4].second, "更新文件失败:UpdateTime.ini");
  EXPECT_FALSE(std::filesystem::exists(dir.file("UpdateTime.ini")));
}

// The login window closes before the check ends: nothing reaches it after
// the handler is cleared, and the worker still ends and frees itself.
TEST(UpdateCheck, DetachedHandlerHearsNothing) {
  TempDir dir;
  QObject window;
  UpdateNotes notes;
  QPointer<TUpdateFromWeb> worker =
      new TUpdateFromWeb(kUpdateCheckOnly, notes.handler(&window), {dir.path(), ClosedPort(), 2000, 2000, 20});
  worker->SetHandler({});
  EXPECT_TRUE(WaitUntil([&] { return worker.isNull(); }));
  Spin(20);
  EXPECT_TRUE(notes.seen.empty());
}

}  // namespace
}  // namespace marlo
