// How long the order worker takes to read the paid orders: parsing a
// sold-items page of n orders, and one poll's request through libcurl to the
// fake marketplace on loopback (GBK decoding included).
#include <benchmark/benchmark.h>

#include "client/market/market_forms.h"
#include "client/market/market_http.h"
#include "client/market/page_text.h"
#include "client/market/sold_orders.h"
#include "fake_market.h"

namespace {

using marlo::testsupport::FakeMarket;
using marlo::testsupport::FakeOrder;

// Ids count up from 100000 and the title's amount cycles from 10 to 99; the boolean alternates
// between orders.
std::vector<FakeOrder> Orders(int n) {
  std::vector<FakeOrder> orders;
  for (int i = 0; i < n; ++i)
    orders.push_back({std::to_string(100000 + i), "全国移动" + std::to_string(10 + i % 90) + "元 快充", "1",
                      "138" + std::to_string(10000000 + i), i % 2 == 0, false});
  return orders;
}

struct LoggedIn {
  FakeMarket market;
  marlo::MarketHttp http{[] { return false; }, 10};
  explicit LoggedIn(int orders) {
    market.setOrders(Orders(orders));
    // Logs in once here, so every later request from this MarketHttp goes out after the login.
    http.post(market.url() + "/member/login.jhtml", marlo::LoginFields(FakeMarket::kUser, FakeMarket::kPassword));
  }
  std::string soldPage() {
    return http.post(market.url() + "/trade/itemlist/list_sold_items.htm",
                     marlo::SoldItemsQueryFields(FakeMarket::kSellerId))
        .body;
  }
};

void BM_ParseSoldItems(benchmark::State& state) {
  LoggedIn site(static_cast<int>(state.range(0)));
  // Fetched once before the loop, so only parsing and the totals are timed.
  const std::string page = site.soldPage();
  const std::vector<std::string> keywords = {"联通", "移动"};
  for (auto _ : state) {
    const marlo::SoldItemsPage sold = marlo::ParseSoldItems(page);
    marlo::Money total;
    // Titles without a face value add an empty Money, so the sum runs over every order.
    for (const marlo::SoldOrder& o : sold.orders) total += marlo::FaceValueOf(o.title, keywords).value_or(marlo::Money());
    benchmark::DoNotOptimize(total);
  }
  state.counters["page_kB"] = static_cast<double>(page.size()) / 1024;
  // Counts orders rather than rounds, so the rate is per order parsed.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseSoldItems)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_FetchSoldItems(benchmark::State& state) {
  LoggedIn site(static_cast<int>(state.range(0)));
  // Each round is one full request and reply through libcurl, with decoding.
  for (auto _ : state) benchmark::DoNotOptimize(site.soldPage());
}
// Fewer and smaller sizes than the parse benchmark, timed in milliseconds.
BENCHMARK(BM_FetchSoldItems)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
