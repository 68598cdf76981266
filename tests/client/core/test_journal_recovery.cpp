// A counter killed in the middle of a sale, against the real topupd: the
// sale it journaled as sent is resolved with the server after the next
// start and login, and the operator is told once.
#include <gtest/gtest.h>

#include "client/core/workers/check_net_state.h"
#include "common/datetime.h"
#include "event_loop.h"
#include "kill_when_ready.h"
#include "server_session.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::ServerSession;
using test::WaitUntil;

constexpr CheckNetTimings kQuick{/*checkIntervalMs=*/40, /*cycleMs=*/40, /*afterAccountMs=*/5, /*afterStateMs=*/10,
                                 /*unknownSettleMs=*/0};

// Runs the crashing counter until it says it is in the middle of its sale,
// then kills it outright. False when it never got there.
bool KillMidSale(const ServerSession& session, const std::string& database, const char* mode) {
  return test::KillWhenReady(JOURNAL_CRASH_CHILD,
                             {database, std::to_string(session.server->mainPort()),
                              std::to_string(session.server->messagePort()), test::kUser, mode, session.server->caFile()});
}

TEST(JournalRecovery, ASaleLeftSentByAKilledRunIsResolvedAfterTheNextLogin) {
  struct Case {
    const char* mode;
    JournalState state;
    const char* line;
  } cases[] = {
      {"send", JournalState::Booked, "13912340008 50.00 元：已确认成功"},
      {"hold", JournalState::NotBooked, "13912340008 50.00 元：未成交，可重新提交"},
  };
  for (const Case& c : cases) {
    ServerSession session;
    ASSERT_TRUE(session.ready) << session.server->log();
    const std::string database = session.server->folder() + "/clidata.db";
    ASSERT_TRUE(KillMidSale(session, database, c.mode)) << c.mode;

    // The next start opens the journal again; the worker runs after the login.
    ASSERT_TRUE(session.data.journal.open(database));
    ASSERT_EQ(session.data.journal.unknown(State().AccountID).size(), 1u) << c.mode;
    QObject window;
    std::vector<std::string> notices;
    QPointer<TCheckNetState> worker = new TCheckNetState(session.data, State(), kQuick, {&window, [](int) {}});
    worker->SetMessageHandler({&window, [&](QString, int kind, MessageRecord m) {
                                 if (kind == 1) notices.push_back(GetText(m.title) + "|" + GetText(m.content));
                               }});
    EXPECT_TRUE(WaitUntil([&] { return !notices.empty(); })) << c.mode;
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front(), std::string("交易确认|") + c.line);

    const std::vector<JournalEntry> entries =
        session.data.journal.entries({DateTime::now().toString().substr(0, 10), {}, {}});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].state, c.state) << c.mode;
    test::TestDb db(session.server->dbPath());
    const int64_t booked =
        db.integer("SELECT MainID FROM tJFRecord WHERE SaleSeq = " + std::to_string(entries[0].saleSeq));
    EXPECT_EQ(entries[0].recordId, booked) << c.mode;
    if (c.state == JournalState::Booked) {
      EXPECT_GT(booked, 0);
      // A booked top-up is followed up with the carrier like any other.
      EXPECT_TRUE(WaitUntil([&] { return notices.back() == "缴费成功|13912340008 缴费 50 元 成功！"; }));
    }
    worker->terminateWorker();
    EXPECT_TRUE(WaitUntil([&] { return worker.isNull(); }));
  }
}

}  // namespace
}  // namespace marlo
