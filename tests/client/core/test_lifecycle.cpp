#include "client/core/state/lifecycle.h"
#include "client/core/state/login_expiry.h"

#include <gtest/gtest.h>

#include "client/core/state/client_state.h"
#include "client/core/data/pub_data.h"
#include "client/core/workers/check_net_state.h"
#include "client/core/workers/get_card_info.h"
#include "client/core/workers/get_cus_info.h"
#include "client/core/workers/play_sound.h"
#include "event_loop.h"
#include "temp_dir.h"

namespace marlo {
namespace {

using test::TempDir;
using test::WaitUntil;

TEST(Lifecycle, StartUpOrder) {
  struct Case {
    bool templatePresent;
    bool loginOk;
    std::vector<std::string> steps;
    int exitCode;
  } cases[] = {
      {true, true, {"login", "main", "loop"}, 7},
      {true, false, {"login"}, 0},
      {false, true, {"error", "login", "main", "loop"}, 7},  // a start-up error does not stop the program
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> seen;
    TdmPubData data;
    const PubDataPaths paths{c.templatePresent ? std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml" : dir.file("none.xml"),
                             dir.file("clidata.db")};
    const int code = RunClient(data, paths, [&](const std::string&) { seen.push_back("error"); },
                               {[&] {
                                  EXPECT_EQ(data.adqDRJF.active(), c.templatePresent);  // the module is there first
                                  seen.push_back("login");
                                  return c.loginOk;
                                },
                                [&] { seen.push_back("main"); },
                                [&] {
                                  seen.push_back("loop");
                                  return 7;
                                }});
    EXPECT_EQ(seen, c.steps);
    EXPECT_EQ(code, c.exitCode);
  }
}

// Every worker of the program is joined and freed at its end, wherever it
// was made and whoever holds it: none is listed by hand, so none is forgotten.
TEST(Lifecycle, EveryWorkerIsJoinedBeforeTheDataModuleGoes) {
  TempDir dir;
  TdmPubData data;
  QPointer<TGetCardInfo> lookup;
  QPointer<TPlaySaound> player;
  RunClient(data, {std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml", dir.file("clidata.db")}, {},
            {[] { return true; },
             [&] {
               lookup = new TGetCardInfo(nullptr, 5);
               player = new TPlaySaound(dir.path());
             },
             [] { return 0; }});
  // Freed by the end itself, with no event loop to run their own deletion.
  EXPECT_TRUE(lookup.isNull());
  EXPECT_TRUE(player.isNull());
}

TEST(Lifecycle, ShutdownEndsTheWorkersBeforeTheWindowsClose) {
  TempDir dir;
  ClientState state;
  state.workers.getCardInfo = new TGetCardInfo(nullptr, 5);
  state.workers.playSound = new TPlaySaound(dir.path());
  bool windowsClosed = false;
  ShutdownClient(state, [&] {
    EXPECT_TRUE(state.workers.getCardInfo->terminating());
    EXPECT_TRUE(state.workers.playSound->terminating());
    windowsClosed = true;
  });
  EXPECT_TRUE(windowsClosed);
  // The workers free themselves.
  EXPECT_TRUE(WaitUntil([&] { return state.workers.getCardInfo.isNull() && state.workers.playSound.isNull(); }));
}

// With the real periods (a 15 s network cycle), asking the workers to end
// ends them well within one period: their sleeps end at once.
TEST(Lifecycle, WorkersEndWithinOnePeriod) {
  TempDir dir;
  TdmPubData data;
  ClientState state;
  state.workers.checkNetState = new TCheckNetState(data, state, CheckNetTimings{}, {});
  ASSERT_TRUE(WaitUntil([&] { return state.workers.checkNetState->started(); }));
  state.workers.getCardInfo = new TGetCardInfo(nullptr);
  state.workers.getCusInfo = new TGetCusInfo(state);
  state.workers.playSound = new TPlaySaound(dir.path());
  ShutdownClient(state, {});
  const Workers& w = state.workers;
  EXPECT_TRUE(WaitUntil(
      [&] { return w.checkNetState.isNull() && w.getCardInfo.isNull() && w.getCusInfo.isNull() && w.playSound.isNull(); },
      CheckNetTimings{}.cycleMs));
}

// The login's check interval replaces the pace's own, 0 included: a check
// on every cycle, not the 30 s default.
TEST(Lifecycle, CheckIntervalComesFromTheLogin) {
  const CheckNetTimings pace{30000, 15000, 100, 3000};
  const std::pair<int, int> cases[] = {{60000, 60000}, {0, 0}, {-1000, 0}};
  for (const auto& [login, interval] : cases) {
    const CheckNetTimings t = WithLoginInterval(pace, login);
    EXPECT_EQ(t.checkIntervalMs, interval) << login;
    EXPECT_EQ(t.cycleMs, 15000);
  }
}

// "Not logged in" met by a worker on every cycle and by the operator's
// actions: the operator is told once per lost login, and again only for an
// action of their own once that answer is given.
TEST(Lifecycle, LoginExpiredIsToldOnce) {
  ClearLoginExpired();
  int told = 0;
  SetLoginExpiredHandler([&] { ++told; });
  for (int cycle = 0; cycle < 3; ++cycle) ReportLoginExpired(false);
  ReportLoginExpired(true);  // while the first answer is still to come
  test::Spin(50);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(LoginExpired());
  ReportLoginExpired(false);
  ReportLoginExpired(true);
  test::Spin(50);
  EXPECT_EQ(told, 2);
  ClearLoginExpired();  // logged in again
  EXPECT_FALSE(LoginExpired());
  ReportLoginExpired(false);
  test::Spin(50);
  EXPECT_EQ(told, 3);
  SetLoginExpiredHandler({});
  ClearLoginExpired();
}

}  // namespace
}  // namespace marlo
