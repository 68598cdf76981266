// The workers against a real topupd: short intervals, results on the test's
// "window thread".
#include <gtest/gtest.h>

#include <fstream>

#include "client/core/data/busy_flag.h"
#include "client/core/state/lifecycle.h"
#include "client/core/state/login_expiry.h"
#include "client/core/update/update_from_web.h"
#include "client/core/workers/check_net_state.h"
#include "client/core/workers/get_cus_info.h"
#include "event_loop.h"
#include "notes.h"
#include "server_session.h"
#include "temp_dir.h"

namespace marlo {
namespace {

using test::ServerSession;
using test::Spin;
using test::TempDir;
using test::UpdateNotes;
using test::WaitUntil;

// Intervals in milliseconds, short enough that a test sees several check cycles within its waits.
constexpr CheckNetTimings kQuick{/*checkIntervalMs=*/40, /*cycleMs=*/40, /*afterAccountMs=*/5, /*afterStateMs=*/10};

// Gathers what the network worker sends back; each handler pairs the receiving object with a
// callback.
struct Heard {
  std::vector<SaleSummary> summaries;
  std::vector<std::pair<int, MessageRecord>> messages;  // kind, record
  std::vector<QString> bulletins;
  std::vector<int> netStates;

  TCheckNetState::AccountHandler account(QObject* w) {
    return {w, [this](SaleSummary s, bool add) {
              // These refreshes are expected with a false second argument.
              EXPECT_FALSE(add);
              summaries.push_back(s);
            }};
  }
  TCheckNetState::MessageHandler message(QObject* w) {
    return {w, [this](QString text, int kind, MessageRecord m) {
              // Kind 0 carries the bulletin text; any other kind is a message record.
              if (kind == 0) bulletins.push_back(text);
              else messages.emplace_back(kind, m);
            }};
  }
  TCheckNetState::NetStateHandler netState(QObject* w) {
    return {w, [this](int r) { netStates.push_back(r); }};
  }
  // The contents of the messages with the given title, in the order they came.
  std::vector<std::string> titled(const char* title) const {
    std::vector<std::string> texts;
    for (const auto& [kind, m] : messages)
      if (GetText(m.title) == title) texts.push_back(GetText(m.content));
    return texts;
  }
};

class ServerWorkers : public ::testing::Test {
 protected:
  // A server that did not start makes every test here fail, with its log printed.
  void SetUp() override { ASSERT_TRUE(session.ready) << session.server->log(); }
  void TearDown() override {
    if (worker) worker->terminateWorker();
    // Also passes when the worker was never created, since the QPointer is already null.
    EXPECT_TRUE(WaitUntil([&] { return worker.isNull(); }));
  }
  TCheckNetState* startWorker(CheckNetTimings t = kQuick) {
    // Network states go to the window object; the message handler is set right after construction.
    worker = new TCheckNetState(session.data, State(), t, heard.netState(&window));
    worker->SetMessageHandler(heard.message(&window));
    return worker;
  }

  ServerSession session;
  QObject window;
  Heard heard;
  // Becomes null once the worker deletes itself, which TearDown relies on.
  QPointer<TCheckNetState> worker;
};

TEST_F(ServerWorkers, CatalogsAreLoadedOnceOnTheWindowThread) {
  int loaded = 0;
  startWorker();
  // The window is the connection's context, so the slot must run on the window's thread, which the
  // next line checks.
  QObject::connect(worker, &TCheckNetState::catalogsLoaded, &window, [&] {
    EXPECT_EQ(QThread::currentThread(), window.thread());
    ++loaded;
  });
  ASSERT_TRUE(WaitUntil([&] { return worker->started(); }));
  // Gives further cycles the chance to load the catalogs again, which would raise the count above
  // one.
  Spin(100);
  EXPECT_EQ(loaded, 1);
  for (DataSet* set : {&session.data.adqJFLE, &session.data.adqCity, &session.data.adqYYSTC, &session.data.adqYYS}) {
    EXPECT_TRUE(set->active());
    EXPECT_FALSE(set->isEmpty());
  }
  // The network state comes with every second check.
  ASSERT_TRUE(WaitUntil([&] { return heard.netStates.size() >= 2; }));
  EXPECT_EQ(heard.netStates[0], 0);
}

TEST_F(ServerWorkers, AccountRefreshWaitsForTheServer) {
  startWorker();
  ASSERT_TRUE(WaitUntil([&] { return worker->started(); }));
  // The server stops answering, so the refresh cannot be served until it resumes.
  session.freeze(true);
  worker->RequestAccountRefresh(heard.account(&window));
  Spin(5000);  // more than two read time-outs of the library
  EXPECT_TRUE(heard.summaries.empty());
  session.freeze(false);
  ASSERT_TRUE(WaitUntil([&] { return !heard.summaries.empty(); }));
  EXPECT_GT(heard.summaries[0].balance, 0);
  Spin(200);
  EXPECT_EQ(heard.summaries.size(), 1u);  // the request was served once
}

// Declared ahead because the next test calls it before its definition.
int32_t TopUp(const std::string& number, int32_t fen);

// Money moved by another window: the figures come again at once, not after
// the cycle's pause, and show the new balance.
TEST_F(ServerWorkers, RefreshAfterAMovementOfMoneyComesWithoutWaitingForTheCycle) {
  // With one-minute cycles, a second summary within three seconds can only come from the explicit
  // refresh.
  startWorker({/*checkIntervalMs=*/60000, /*cycleMs=*/60000, /*afterAccountMs=*/5, /*afterStateMs=*/10});
  ASSERT_TRUE(WaitUntil([&] { return worker->started(); }));
  RefreshAccountFigures(State());  // no handler yet: nothing to refresh to
  worker->RequestAccountRefresh(heard.account(&window));
  ASSERT_TRUE(WaitUntil([&] { return heard.summaries.size() == 1; }, 3000));
  TopUp("13905190000", 5000);
  // Registering the worker in the shared state is what lets RefreshAccountFigures reach it.
  State().workers.checkNetState = worker;
  RefreshAccountFigures(State());
  ASSERT_TRUE(WaitUntil([&] { return heard.summaries.size() == 2; }, 3000));
  // The top-up took 5000 fen from the account, so the second summary shows less.
  EXPECT_LT(heard.summaries[1].balance, heard.summaries[0].balance);
  // Cleared so that later tests do not reach this worker through the shared state.
  State().workers.checkNetState = nullptr;
}

// Today's list as the payment window fills it after a top-up.
void AddTodayRow(DataSet& list, int32_t recordId, const std::string& number, int32_t fen) {
  // Holds the list's busy flag while the row is inserted and the list is sorted again.
  BusyFlagGuard busy(list.tag());
  list.first();
  ASSERT_TRUE(list.insert());
  list.setValue("AddTelNum", number);
  // A payment shows as a negative amount in yuan: 5000 fen becomes -50.0.
  list.setValue("JFJE", -fen / 100.0);
  list.setValue("JFRQ", DateTime::now());
  list.setValue("Type", int64_t{0});
  list.setValue("tYYS_MainID", int64_t{recordId});
  ASSERT_TRUE(list.post());
  // Restores the newest-first order the template uses.
  list.sort("JFRQ DESC");
}

int32_t TopUp(const std::string& number, int32_t fen) {
  AddMoneyReply reply{};
  // Both the call and the server's status must be 0; the record id is what the list rows and the
  // pending entries are keyed by.
  EXPECT_EQ(AddMoney(test::TopUpRequest(test::kUser, number, fen), &reply, 0, false), 0);
  EXPECT_EQ(reply.status, 0);
  return reply.recordId;
}

int64_t TypeOf(DataSet& list, int32_t recordId) {
  BusyFlagGuard busy(list.tag());
  // -99 marks a record id not found in the list.
  return list.locate("tYYS_MainID", int64_t{recordId}) ? list.asInt("Type") : -99;
}

TEST_F(ServerWorkers, PendingTopUpsAreFollowedToTheirEnd) {
  const int32_t done = TopUp("13905190000", 5000);
  const int32_t failed = TopUp("13905190004", 3000);  // the carrier fails numbers ending in 4
  DataSet& list = session.data.adqDRJF;
  AddTodayRow(list, done, "13905190000", 5000);
  AddTodayRow(list, failed, "13905190004", 3000);

  startWorker();
  worker->AddPending(999999, Money::FromFen(100), "13800000000");  // no such order: stays, and must not block the others
  worker->AddPending(done, Money::FromFen(5000), "13905190000");
  worker->AddPending(failed, Money::FromFen(3000), "13905190004");
  // Waits for two outcomes; the unknown order never gets one.
  ASSERT_TRUE(WaitUntil([&] { return heard.titled("缴费成功").size() + heard.titled("缴费失败").size() >= 2; }));
  Spin(200);
  EXPECT_EQ(heard.titled("缴费成功"), std::vector<std::string>{"13905190000 缴费 50 元 成功！"});
  EXPECT_EQ(heard.titled("缴费失败"), std::vector<std::string>{"13905190004 缴费 30 元 失败！"});
  EXPECT_EQ(TypeOf(list, done), 5);  // the state the carrier confirmed
  // The carrier failed this number, and its row takes -1.
  EXPECT_EQ(TypeOf(list, failed), -1);
  // Only the order 999999 is still waiting.
  EXPECT_EQ(worker->pendingCount(), 1u);
}

// The program ends while the network worker waits on a server that stopped
// answering: the worker has ended before the data module it writes into goes.
TEST_F(ServerWorkers, ExitDuringACallToASilentServerWaitsForTheWorker) {
  // Held by a pointer so the test can destroy the module itself, after RunClient has returned.
  auto data = std::make_unique<TdmPubData>();
  const PubDataPaths paths{std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml", session.server->folder() + "/exit.db"};
  QPointer<TCheckNetState> running;
  StartupSteps steps;
  steps.login = [] { return true; };
  // Starts the worker as the main window would, registers it and gives it a pending order, so it
  // keeps calling the server.
  steps.createMainWindow = [&] {
    running = new TCheckNetState(*data, State(), kQuick, {});
    State().workers.checkNetState = running;
    ASSERT_TRUE(WaitUntil([&] { return running->started(); }));
    running->AddPending(999999, Money::FromFen(100), "13800000000");
  };
  steps.runLoop = [&] {
    session.freeze(true);
    Spin(300);  // the worker is inside a call now, for up to the 2 s read time-out
    ShutdownClient(State(), {});
    return 0;
  };
  EXPECT_EQ(RunClient(*data, paths, {}, steps), 0);
  // The worker has already freed itself before the data module is destroyed on the next line.
  EXPECT_TRUE(running.isNull());
  data.reset();
  Spin(100);
  // The server answers again so the session can shut down.
  session.freeze(false);
}

// The server restarts on a new database: the periodic checks find the login
// gone, and the operator is told once however many checks follow.
TEST_F(ServerWorkers, ALostLoginIsReportedOnceByThePeriodicChecks) {
  // Clears the once-only flag, before and after, so this test and the others start from a clean
  // state.
  ClearLoginExpired();
  int told = 0;
  SetLoginExpiredHandler([&] { ++told; });
  startWorker();
  ASSERT_TRUE(WaitUntil([&] { return worker->started(); }));
  Spin(200);
  EXPECT_EQ(told, 0);
  ASSERT_TRUE(session.server->restartOnNewDatabase()) << session.server->log();
  // Up to ten seconds for the restart and the next check to notice the lost login.
  ASSERT_TRUE(WaitUntil([&] { return told > 0; }, 10000));
  Spin(500);  // a dozen more checks
  EXPECT_EQ(told, 1);
  SetLoginExpiredHandler({});
  ClearLoginExpired();
}

// Each server message comes once; the bulletin comes with the state checks.
TEST_F(ServerWorkers, MessagesAndBulletin) {
  startWorker();
  // Two of each shows that several check cycles have run.
  ASSERT_TRUE(WaitUntil([&] { return heard.messages.size() >= 2 && heard.bulletins.size() >= 2; }));
  Spin(300);
  std::vector<std::string> titles;
  for (const auto& [kind, m] : heard.messages) {
    EXPECT_EQ(kind, 1);
    titles.push_back(GetText(m.title));
  }
  EXPECT_EQ(titles.size(), 2u);
  EXPECT_NE(titles[0], titles[1]);
  // The time of the last message is recorded in the shared state.
  EXPECT_GT(State().LastMesTime.load(), 0.0);
  EXPECT_FALSE(heard.bulletins[0].isEmpty());
}

// The last answer of a look-up, with a count of the times the callback ran.
struct Customer {
  QString key, name, text;
  int kind = -1;
  int32_t balance = 0;
  int calls = 0;
};

TEST_F(ServerWorkers, CustomerLookUps) {
  QPointer<TGetCusInfo> lookups = new TGetCusInfo(State(), {5, "http://127.0.0.1:1", 5});
  struct Case {
    const char* key;
    int kind;
    const char* extra;
    bool known;
  } cases[] = {
      {"13912345678", 0, "", true},
      {"0512345678", 3, "常州电费", true},   // an account with a biller
      {"0512345678", 3, "no such item", false},
      {"13000000000", 0, "", false},
  };
  for (const Case& c : cases) {
    Customer got;
    lookups->LookupCustomer(c.key, c.kind, c.extra, 307,
                            {&window, [&got](QString key, QString name, int kind, int32_t balance, QString text) {
                               // Each answer replaces the earlier one and raises the count, so the
                               // wait below ends at the first answer.
                               got = {key, name, text, kind, balance, got.calls + 1};
                             }});
    ASSERT_TRUE(WaitUntil([&] { return got.calls == 1; })) << c.key;
    EXPECT_EQ(got.key.toStdString(), c.key);
    EXPECT_EQ(got.kind, c.kind);
    // A name comes back only for a known customer.
    EXPECT_EQ(!got.name.isEmpty(), c.known) << c.key << " " << got.name.toStdString();
    if (c.known) {
      EXPECT_GT(got.balance, 0) << c.key;
    }
  }
  lookups->terminateWorker();
  EXPECT_TRUE(WaitUntil([&] { return lookups.isNull(); }));
}

// Runs a check-only update against the test server, with the given folder as the program's folder,
// and returns once the notes are finished and the updater has deleted itself.
UpdateNotes CheckForUpdate(const ServerSession& session, const TempDir& dir, QObject* window) {
  UpdateNotes notes;
  QPointer<TUpdateFromWeb> update = new TUpdateFromWeb(
      kUpdateCheckOnly, notes.handler(window), {dir.path(), session.server->updatePort(), 2000, 2000, 1});
  EXPECT_TRUE(WaitUntil([&] { return notes.finished() && update.isNull(); }));
  return notes;
}

TEST_F(ServerWorkers, UpdateCheckAgainstTheServer) {
  const std::string served = session.server->folder() + "/updates";
  std::filesystem::create_directories(served);
  struct Case {
    const char* published;
    int kind;
  } cases[] = {{"2099-01-01 10:00:00", 5}, {"2020-01-01", 6}, {"2024-05-01 00:00:01", 5}, {"2024-05-01", 6}};
  for (const Case& c : cases) {
    // The server's file, with CRLF line ends, is rewritten for each case.
    std::ofstream(served + "/UpdateTime.ini") << "[Update]\r\nUpdateTime=" << c.published << "\r\n";
    TempDir dir;
    dir.write("System.ini", "[Config]\nUpdateServer=127.0.0.1\nBBUpdate=2024-05-01 00:00:00\n");
    const UpdateNotes notes = CheckForUpdate(session, dir, &window);
    const std::vector<int> kinds = notes.kinds();
    ASSERT_GE(kinds.size(), 4u) << c.published;
    // Whatever the result, the last three kinds end with 4 then 10.
    EXPECT_EQ(std::vector<int>(kinds.end() - 3, kinds.end()), (std::vector<int>{c.kind, 4, 10})) << c.published;
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 1), 1) << c.published;  // one attempt did it
    EXPECT_EQ(notes.seen.front().second, "开始更新文件 UpdateTime.ini");
    // The newer version's file stays for the updater, as the server sent it.
    EXPECT_EQ(std::filesystem::exists(dir.file("UpdateTime.ini")), c.kind == 5) << c.published;
    if (c.kind == 5) {
      EXPECT_NE(dir.read("UpdateTime.ini").find(c.published), std::string::npos);
    }
  }
}

TEST_F(ServerWorkers, UpdateServerRefusingThreeTimes) {
  TempDir dir;
  // Two servers are listed, the IPv6 loopback first.
  dir.write("System.ini", "[Config]\nUpdateServer=::1,127.0.0.1\nBBUpdate=2024-05-01\n");
  UpdateNotes notes;
  QPointer<TUpdateFromWeb> update = new TUpdateFromWeb(
      kUpdateCheckOnly, notes.handler(&window), {dir.path(), session.server->updatePort(), 2000, 2000, 1});
  ASSERT_TRUE(WaitUntil([&] { return notes.finished() && update.isNull(); }));
  const std::vector<int> kinds = notes.kinds();
  ASSERT_GE(kinds.size(), 3u);
  // The run gives up with the same ending as the not-newer case, after three attempts, each
  // leaving its own note.
  EXPECT_EQ(std::vector<int>(kinds.end() - 3, kinds.end()), (std::vector<int>{6, 4, 10}));
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 1), 3);
  EXPECT_EQ(notes.count("UpdateTime.ini-"), 3);
  EXPECT_EQ(notes.count("更新文件失败:UpdateTime.ini"), 1);
  // No UpdateTime.ini is kept after a failed fetch.
  EXPECT_FALSE(std::filesystem::exists(dir.file("UpdateTime.ini")));
}

}  // namespace
}  // namespace marlo
