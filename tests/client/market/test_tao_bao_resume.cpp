// The order worker's orders through a run that ends in the middle of one:
// a counter killed outright (a child process) is resumed by the next run, and
// the program's end waits for the order under way. Against the fake
// marketplace and the real topupd, whose bookings are counted.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

#include "client/core/workers/worker_registry.h"
#include "kill_when_ready.h"
#include "market_fixture.h"

namespace marlo::test {
namespace {

// Runs a counter whose worker delivers the market's orders until it reaches
// `step` of `unit` for the `time`th time, then kills it outright. False when
// it never got there.
bool KillMidOrder(MarketRun& run, const char* step, int unit, int time) {
  const ServerSession& s = run.session;
  return KillWhenReady(MARKET_KILL_CHILD,
                       {s.server->folder() + "/clidata.db", std::to_string(s.server->mainPort()),
                        std::to_string(s.server->messagePort()), kUser, s.server->caFile(), run.market.url(), step,
                        std::to_string(unit), std::to_string(time)});
}

constexpr char kBuyer[] = "13800000041";

TEST(TaoBaoResume, AKilledRunIsResumedToOneTopUpPerUnit) {
  struct Case {
    const char* step;
    int unit;
    int time;
    int rowsBefore;  // rows the killed run recorded
    bool repeat;     // the server is asked again for a unit it booked
  } cases[] = {
      {"shipped", 0, 1, 0, false},  // shipped, nothing topped up
      // The second unit, refused at first as a repeat of the number, sent
      // again with its attempt raised and booked; its reply never recorded.
      {"sent", 2, 2, 1, true},
  };
  for (const Case& c : cases) {
    MarketRun run;
    ASSERT_TRUE(run.session.ready);
    run.market.setOrders({{"9001", "全国移动20元", "3", kBuyer, false, false}});
    ASSERT_TRUE(KillMidOrder(run, c.step, c.unit, c.time)) << c.step;
    EXPECT_EQ(run.rows().recordCount(), c.rowsBefore) << c.step;
    ASSERT_TRUE(run.order("9001")) << c.step;
    EXPECT_EQ(run.order("9001")->step, OrderStep::Shipped) << c.step;

    // Shipped, the order is no longer listed as paid. The next run opens the
    // database again, logs in and is started by the operator.
    run.market.setOrders({});
    ASSERT_TRUE(run.session.data.journal.open(run.session.server->folder() + "/clidata.db"));
    run.seedSaleSeq();
    run.stopWorker();
    run.startWorker();
    run.start("移动", 200);
    ASSERT_TRUE(WaitUntil([&] { return run.rows().recordCount() == 3; })) << c.step << "\n"
                                                                          << run.lines.join('\n').toStdString();
    Spin(300);
    EXPECT_EQ(run.serverSales(kBuyer), 3) << c.step;
    EXPECT_EQ(run.rows().recordCount(), 3) << c.step;
    for (int r = 0; r < 3; ++r) EXPECT_EQ(run.rows().displayText(r, run.rows().fieldIndex("Type")), "1") << c.step;
    EXPECT_EQ(run.market.posts("/user/consign.htm").size(), 1u) << c.step;
    ASSERT_TRUE(run.order("9001"));
    EXPECT_EQ(run.order("9001")->step, OrderStep::Done);
    EXPECT_EQ(run.linesWith("9001 继续充值"), 1) << c.step;
    EXPECT_EQ(run.session.server->log().find("repeat of sale") != std::string::npos, c.repeat) << c.step;
  }
}

// An order left "shipping" (its consign answer lost) is shipped again while
// the marketplace lists it as paid; gone from the list, it is held for the
// operator, who is told once.
TEST(TaoBaoResume, AShipmentInDoubtIsShippedAgainOrHeld) {
  MarketRun run;
  ASSERT_TRUE(run.session.ready);
  MarketOrders orders(run.session.data.journal);
  for (const char* no : {"9101", "9102"}) {
    MarketOrder o;
    o.orderNo = no;
    o.accountId = State().AccountID;
    o.step = OrderStep::Shipping;
    o.number = "13800000042";
    o.faceFen = 2000;
    o.units = 1;
    ASSERT_TRUE(orders.save(o));
  }
  run.market.setOrders({{"9101", "全国移动20元", "1", "13800000042", false, false}});
  run.start("移动", 200);
  ASSERT_TRUE(WaitUntil([&] { return run.refreshes == 1 && !run.attention.isEmpty(); }))
      << run.lines.join('\n').toStdString();
  ASSERT_TRUE(run.waitForLine("已处理过", 1));  // a later poll
  EXPECT_EQ(run.attention, QStringList{QStringLiteral("9102 发货结果未明，请到淘宝核对此订单")});
  EXPECT_EQ(run.order("9101")->step, OrderStep::Done);
  EXPECT_EQ(run.order("9102")->step, OrderStep::Held);
  EXPECT_EQ(run.serverSales("13800000042"), 1);
  EXPECT_EQ(run.market.posts("/user/consign.htm").size(), 1u);
}

// The program's end asks every worker to end and waits for it: the order
// under way is finished first, every unit of it.
TEST(TaoBaoResume, TheProgramsEndWaitsForTheOrderUnderWay) {
  MarketRun run;
  ASSERT_TRUE(run.session.ready);
  std::atomic<bool> firstUnit{false};
  std::atomic<TTaoBao*> worker{nullptr};
  run.stopWorker();
  run.checkpoint = [&](const std::string& step, const std::string&, int unit) {
    if (step != "recorded" || unit != 1) return;
    firstUnit = true;
    while (!worker.load()->terminating()) usleep(1000);
  };
  run.startWorker();
  worker = run.worker.data();
  run.market.setOrders({{"9201", "全国移动20元", "3", "13800000043", false, false}});
  run.start("移动", 60000);
  ASSERT_TRUE(WaitUntil([&] { return firstUnit.load(); })) << run.lines.join('\n').toStdString();
  JoinAllWorkers();
  EXPECT_TRUE(run.worker.isNull());
  EXPECT_EQ(run.serverSales("13800000043"), 3);
  EXPECT_EQ(run.rows().recordCount(), 3);
  EXPECT_EQ(run.order("9201")->step, OrderStep::Done);
}

}  // namespace
}  // namespace marlo::test
