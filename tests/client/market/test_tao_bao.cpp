// The order worker end to end: the fake marketplace on loopback, top-ups
// through the real topupd, rows in the local database.
#include <gtest/gtest.h>

#include <set>

#include "client/core/journal/sale_journal.h"
#include "common/datetime.h"
#include "loopback_listener.h"
#include "market_fixture.h"
#include "tessin/tessin.h"

namespace marlo::test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> Names(const Fields& fields) {
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.first);
  return names;
}

std::string Value(const Fields& fields, const std::string& name) {
  for (const auto& f : fields)
    if (f.first == name) return f.second;
  return "<absent>";
}

std::string Text(const DataSet& d, int row, const char* field) { return d.displayText(row, d.fieldIndex(field)); }

TEST(TaoBao, LogsInWithTheSellerFormAndKeepsTheCookies) {
  MarketRun run;
  ASSERT_TRUE(run.session.ready);
  run.start("移动", 60000, "wrong");
  ASSERT_TRUE(run.waitForLine("登入淘宝失败"));
  EXPECT_EQ(run.linesWith("开始登入淘宝"), 1);
  EXPECT_FALSE(run.worker->loggedIn());
  Spin(100);
  EXPECT_TRUE(run.market.posts("/trade/itemlist/list_sold_items.htm").empty());  // nothing polled

  run.start();
  ASSERT_TRUE(run.waitForLine("登入淘宝成功"));
  EXPECT_TRUE(run.worker->loggedIn());
  const auto logins = run.market.posts("/member/login.jhtml");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[1].fields,
            (Fields{{"TPL_username", FakeMarket::kUser}, {"TPL_password", FakeMarket::kPassword},
                    {"actionForStable", "enable_post_user_action"}, {"action", "Authenticator"}, {"mi_uid", ""},
                    {"mcheck", ""}, {"TPL_redirect_url", ""}, {"_oooo_", ""}, {"event_submit_do_login", "anything"},
                    {"abtest", ""}, {"pstrong", "3"}, {"from", ""}, {"yparam", ""}, {"done", ""}, {"loginType", "3"},
                    {"tid", ""}, {"support", "000001"}, {"CtrlVersion", "1,0,0,7"}}));
  bool userAgent = false, language = false;
  for (const auto& [name, value] : logins[1].headers) {
    userAgent = userAgent || (name == "User-Agent" && value.find("MSIE 6.0") != std::string::npos);
    language = language || (name == "Accept-Language" && value == "zh-cn");
  }
  EXPECT_TRUE(userAgent && language);

  // The poll that follows the login carries the seller id and the login cookies.
  ASSERT_TRUE(WaitUntil([&] { return !run.market.posts("/trade/itemlist/list_sold_items.htm").empty(); }));
  const auto poll = run.market.posts("/trade/itemlist/list_sold_items.htm").front();
  EXPECT_EQ(Value(poll.fields, "sellerNumID"), FakeMarket::kSellerId);
  EXPECT_EQ(Value(poll.fields, "_fmt.q._0.au"), "PAID");
  EXPECT_EQ(poll.fields.size(), 25u);
  EXPECT_NE(poll.cookie.find("cookie2=c2value"), std::string::npos);
}

TEST(TaoBao, ShipsEachPaidOrderOnceAndTopsUpEveryUnit) {
  MarketRun run;
  ASSERT_TRUE(run.session.ready);
  run.market.setOrders({{"1001", "全国移动20元", "3", "13800000001", false, false},
                        {"1002", "联通30元快充", "1", "13000000002", true, false},
                        {"1003", "全国移动话费充值", "1", "13800000003", false, false}});
  run.start();
  ASSERT_TRUE(run.waitForLine("1002 淘宝发货成功")) << run.lines.join('\n').toStdString();
  ASSERT_TRUE(WaitUntil([&] { return run.refreshes == 4; }));
  // 1003 is read after 1002 is shipped: its line may still be on its way.
  ASSERT_TRUE(run.waitForLine("全国移动话费充值 不符合规则"));

  EXPECT_EQ(run.linesWith("1001 淘宝发货成功"), 1);
  EXPECT_EQ(run.linesWith("全国移动话费充值 不符合规则"), 1);
  EXPECT_EQ(run.linesWith("订 单 号：1001 成交时间：2026-12-12 09:31:00 商品名称：全国移动20元 商品价格：20.00 "
                          "销售数量：3 卖家ID：2233445566 买    家：buyer1 买家姓名：买家1 商品性质：快递"),
            1);

  // Shipped once each, topped up once per unit, one local row per top-up.
  EXPECT_EQ(run.market.posts("/user/consign.htm").size(), 1u);
  EXPECT_EQ(run.market.posts("/trade/virtual_consign.htm").size(), 1u);
  EXPECT_EQ(run.serverSales("13800000001"), 3);
  EXPECT_EQ(run.serverSales("13000000002"), 1);
  EXPECT_EQ(run.serverSales("13800000003"), 0);
  const DataSet& rows = run.rows();
  ASSERT_EQ(rows.recordCount(), 4);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(Text(rows, r, "Type"), "1") << r;
    EXPECT_EQ(Text(rows, r, "QD"), "0");
    EXPECT_EQ(Text(rows, r, "QuitOrSlow"), "0");
    EXPECT_EQ(Text(rows, r, "Memo"), "");
  }
  EXPECT_EQ(Text(rows, 0, "OrderID"), "1001");
  EXPECT_EQ(Text(rows, 0, "PayAccount"), "13800000001");
  EXPECT_EQ(Text(rows, 0, "MZ"), "20");
  EXPECT_EQ(Text(rows, 3, "OrderID"), "1002");
  EXPECT_EQ(Text(rows, 3, "MZ"), "30");
  // The order number travels with the sale to the server.
  TestDb db(run.session.server->dbPath());
  EXPECT_EQ(db.integer("SELECT count(*) FROM tJFRecord WHERE CusName = '1001'"), 3);
  // Each request is in the local journal: the four top-ups booked under
  // numbers of their own, and the two refused as repeats of a number before
  // their resubmission.
  std::set<int32_t> numbers;
  int refused = 0;
  const std::string today = DateTime::now().toString().substr(0, 10);
  for (const JournalEntry& e : run.session.data.journal.entries({today, {}, {}})) {
    EXPECT_EQ(e.kind, "market");
    if (e.state == JournalState::Booked) {
      EXPECT_GT(e.recordId, 0);
      numbers.insert(e.saleSeq);
    } else {
      EXPECT_EQ(e.state, JournalState::NotBooked);
      EXPECT_EQ(e.status, 8);
      ++refused;
    }
  }
  EXPECT_EQ(numbers.size(), 4u);
  EXPECT_EQ(refused, 2);
}

TEST(TaoBao, ConsignFormsCarryTheFieldsOfEachGoodsKind) {
  MarketRun run;
  ASSERT_TRUE(run.session.ready);
  run.market.setOrders({{"2001", "移动50元", "1", "13800000005", false, false},
                        {"2002", "移动10元", "1", "13800000006", true, false}});
  run.start();
  ASSERT_TRUE(WaitUntil([&] { return run.refreshes == 2; })) << run.lines.join('\n').toStdString();

  const auto delivery = run.market.posts("/user/consign.htm");
  ASSERT_EQ(delivery.size(), 1u);
  EXPECT_EQ(delivery[0].query, "trade_id=2001");
  std::vector<std::string> expected;
  for (const char* group : {"f", "r", "s"}) {
    const std::vector<std::string> suffixes =
        std::string(group) == "r"
            ? std::vector<std::string>{"ad", "adr", "b", "c", "ci", "cou", "coun", "d", "dd", "ddd", "mo", "p", "ph", "t", "z"}
            : std::vector<std::string>{"ad", "adr", "b", "c", "ci", "co", "cou", "coun", "dd", "ddd", "m", "p", "ph", "t", "z"};
    for (const std::string& s : suffixes) expected.push_back("_fmw." + std::string(group) + "._0." + s);
  }
  for (const char* name : {"_fmw.n._0.g", "_tb_token_", "action", "callUrl", "companyCode", "companyId", "companyName",
                           "event_submit_do_cod_consign", "event_submit_do_dummy", "event_submit_do_limit_consign",
                           "event_submit_do_offline_consign", "event_submit_do_online_consign",
                           "event_submit_do_refresh_address", "event_submit_do_refresh_store",
                           "event_submit_do_store_cod_consign", "event_submit_do_store_consign", "flag", "mailNo",
                           "orderId", "province", "source"})
    expected.push_back(name);
  const Fields& d = delivery[0].fields;
  EXPECT_EQ(Names(d), expected);
  EXPECT_EQ(Value(d, "_fmw.f._0.ad"), "天宁区");  // GBK both ways
  EXPECT_EQ(Value(d, "_fmw.r._0.mo"), "13900000000");
  EXPECT_EQ(Value(d, "_fmw.f._0.m"), "");  // not on the page
  EXPECT_EQ(Value(d, "_fmw.n._0.g"), "您可以在此输入备忘信息（仅卖家自己可见）。");
  EXPECT_EQ(Value(d, "_tb_token_"), FakeMarket::kShipToken);
  EXPECT_EQ(Value(d, "action"), "user/consign_action");
  EXPECT_EQ(Value(d, "companyName"), "中通快递");
  EXPECT_EQ(Value(d, "event_submit_do_dummy"), "1");
  EXPECT_EQ(Value(d, "event_submit_do_offline_consign"), "1");
  EXPECT_EQ(Value(d, "orderId"), "2001");
  EXPECT_EQ(Value(d, "province"), "江苏");

  // Virtual goods: posted where the ship link's redirect led, with the list's token.
  const auto virtualPosts = run.market.posts("/trade/virtual_consign.htm");
  ASSERT_EQ(virtualPosts.size(), 1u);
  EXPECT_EQ(virtualPosts[0].query, "order_id=2002&biz=1");
  EXPECT_EQ(virtualPosts[0].fields, (Fields{{"_fmw.n._0.g", ""}, {"_tb_token_", FakeMarket::kToken},
                                            {"action", "user/consign_action"}, {"callUrl", ""},
                                            {"event_submit_do_dummy", "anything"}, {"source", ""}}));
  EXPECT_EQ(run.serverSales("13800000005"), 1);
  EXPECT_EQ(run.serverSales("13800000006"), 1);
}

// Refused by the marketplace, or not worth shipping because it could not be
// topped up: no top-up either way.
TEST(TaoBao, AShipRefusalTopsNothingUp) {
  MarketRun run;
  ASSERT_TRUE(run.session.ready);
  run.market.setOrders({{"3001", "移动20元", "1", "13800000007", false, true},
                        {"3003", "移动20元", "1", "", false, false},
                        {"3004", "移动20元", "2件", "13800000009", false, false},
                        {"3002", "移动20元", "1", "13800000008", true, true}});
  run.start();
  ASSERT_TRUE(run.waitForLine("3002 淘宝发货失败 llOrder - V3002")) << run.lines.join('\n').toStdString();
  EXPECT_EQ(run.linesWith("3001 淘宝发货失败"), 1);
  EXPECT_EQ(run.linesWith("3003 充值号码无效："), 1);
  EXPECT_EQ(run.linesWith("3004 销售数量无效：2件"), 1);
  EXPECT_EQ(run.market.posts("/user/consign.htm").size(), 1u);  // 3001's only
  Spin(200);
  EXPECT_EQ(run.refreshes, 0);
  EXPECT_EQ(run.rows().recordCount(), 0);
  EXPECT_EQ(run.serverSales("13800000007") + run.serverSales("13800000008") + run.serverSales("13800000009"), 0);
}

TEST(TaoBao, ResultEightIsResubmittedOnceWithTheAttemptRaised) {
  MarketRun run;
  ASSERT_TRUE(run.session.ready);
  // The number was topped up a moment ago: the server asks whether this is a repeat.
  AddMoneyRequest earlier{};
  earlier.accountId = State().AccountID;
  ASSERT_TRUE(SetText(earlier.target, "13800000009"));
  earlier.amount = 2000;
  earlier.attempt = 1;
  earlier.kind = 1;
  AddMoneyReply reply{};
  ASSERT_EQ(AddMoney(earlier, &reply, 0, false), 0);
  ASSERT_EQ(reply.status, 0);

  run.market.setOrders({{"4001", "移动20元", "1", "13800000009", false, false}});
  run.start();
  ASSERT_TRUE(WaitUntil([&] { return run.refreshes == 1; })) << run.lines.join('\n').toStdString();
  EXPECT_EQ(run.serverSales("13800000009"), 2);
  TestDb db(run.session.server->dbPath());
  EXPECT_EQ(db.integer("SELECT Attempt FROM tJFRecord WHERE CusName = '4001'"), 2);
  const DataSet& rows = run.rows();
  ASSERT_EQ(rows.recordCount(), 1);
  EXPECT_EQ(Text(rows, 0, "Type"), "1");
}

TEST(TaoBao, AnOrderStillListedIsNeverToppedUpAgain) {
  MarketRun run;
  ASSERT_TRUE(run.session.ready);
  run.market.setOrders({{"5001", "移动20元", "1", "13800000011", false, false}});
  run.start("移动", 200);
  ASSERT_TRUE(run.waitForLine("5001 已处理过，不再充值", 2)) << run.lines.join('\n').toStdString();

  // Nor after a restart of the worker: the local rows remember the order.
  run.stopWorker();
  run.lines.clear();
  run.startWorker();
  run.start("移动", 200);
  ASSERT_TRUE(run.waitForLine("5001 已处理过，不再充值"));
  EXPECT_EQ(run.market.posts("/user/consign.htm").size(), 1u);
  EXPECT_EQ(run.serverSales("13800000011"), 1);
  EXPECT_EQ(run.rows().recordCount(), 1);
}

// Pages are read as GB18030: a title beyond GBK arrives whole. An order
// number no request can carry is refused before shipping and said once, not
// at every poll.
TEST(TaoBao, AnOrderNumberNoRequestCanCarryIsToldOnce) {
  MarketRun run;
  ASSERT_TRUE(run.session.ready);
  run.market.setOrders({{"9301\xF0\xA0\x80\x80", "全国移动20元\xF0\xA0\x80\x80", "1", "13800000071", false, false}});
  run.start("移动", 100);
  ASSERT_TRUE(run.waitForLine(QStringLiteral("商品名称：全国移动20元\U00020000"), 3)) << run.lines.join('\n').toStdString();
  EXPECT_EQ(run.linesWith(QStringLiteral("订单号含有无法识别的字符！")), 1);
  EXPECT_TRUE(run.market.posts("/user/consign.htm").empty());
  EXPECT_EQ(run.serverSales("13800000071"), 0);
}

// A login the marketplace is slow to answer: "停  止" breaks it off at once
// (not after the read time-out), and so does a new start, whose poll then
// uses its own keywords, never those of the start it replaced.
TEST(TaoBao, StopAndStartTakeEffectDuringALogin) {
  MarketRun run(60);
  ASSERT_TRUE(run.session.ready);
  run.market.setOrders({{"9401", "全国移动20元", "1", "13800000081", false, false}});
  run.market.hold("/member/login.jhtml", true);
  const auto logins = [&] { return run.market.posts("/member/login.jhtml").size(); };

  run.start("联通", 60000);
  ASSERT_TRUE(WaitUntil([&] { return logins() == 1; }));
  run.worker->StopWatch();
  EXPECT_TRUE(run.waitForLine("登入淘宝已停止", 1, 5000)) << run.lines.join('\n').toStdString();
  EXPECT_FALSE(run.worker->watching());

  run.start("联通", 60000);
  ASSERT_TRUE(WaitUntil([&] { return logins() == 2; }));
  run.start("移动", 60000);
  EXPECT_TRUE(run.waitForLine("登入淘宝已停止", 2, 5000)) << run.lines.join('\n').toStdString();
  ASSERT_TRUE(WaitUntil([&] { return logins() == 3; }));
  run.market.hold("/member/login.jhtml", false);
  ASSERT_TRUE(WaitUntil([&] { return run.refreshes == 1; })) << run.lines.join('\n').toStdString();
  EXPECT_EQ(run.linesWith("登入淘宝成功"), 1);
  EXPECT_EQ(run.linesWith("不符合规则"), 0);
  EXPECT_EQ(run.market.posts("/trade/itemlist/list_sold_items.htm").size(), 1u);
  EXPECT_EQ(run.serverSales("13800000081"), 1);
}

TEST(TaoBao, APageCutShortIsLoggedAndTheWorkerGoesOn) {
  MarketRun run;
  ASSERT_TRUE(run.session.ready);
  run.market.setOrders({{"6001", "移动20元", "1", "13800000012", false, false}});
  run.market.cutSoldPage(true);
  run.start("移动", 200);
  ASSERT_TRUE(run.waitForLine("TaoBaoSearchAndFH")) << run.lines.join('\n').toStdString();
  EXPECT_EQ(run.linesWith("订 单 号："), 0);
  run.market.cutSoldPage(false);
  ASSERT_TRUE(WaitUntil([&] { return run.refreshes == 1; }));
  EXPECT_EQ(run.serverSales("13800000012"), 1);
}

}  // namespace
}  // namespace marlo::test

namespace marlo::test {
namespace {

// A marketplace that takes the connection and never answers does not keep
// the worker from ending when its window closes.
TEST(TaoBao, EndsAtOnceWhileARequestWaits) {
  testsupport::LoopbackListener silent(nullptr);
  const std::string host = "http://127.0.0.1:" + std::to_string(silent.port());
  TaoBaoOptions o;
  o.hosts = {host, host, host};
  o.httpTimeoutSeconds = 60;
  o.tickMs = 10;
  QStringList lines;
  QPointer<TTaoBao> worker = new TTaoBao(o, {nullptr, [&lines](QString l) { lines << l; }});
  worker->StartWatch("移动", "seller", 1000, "pw");
  ASSERT_TRUE(WaitUntil([&] { return silent.accepted() == 1; }, 5000));
  worker->terminateWorker();
  EXPECT_TRUE(WaitUntil([&] { return worker.isNull(); }, 3000));
}

}  // namespace
}  // namespace marlo::test
