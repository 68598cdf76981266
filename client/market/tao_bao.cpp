#include "client/market/tao_bao.h"

#include "client/core/settings/cliset.h"
#include "client/market/market_forms.h"
#include "client/market/market_http.h"
#include "client/market/page_text.h"
#include "client/market/sold_orders.h"
#include "common/text.h"

namespace marlo {
namespace {

using Clock = std::chrono::steady_clock;

std::string Host(const IniFile& ini, const char* key) {
  std::string host = Trim(ReadSettingText(ini, key));
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

}  // namespace

MarketHosts ReadMarketHosts(const IniFile& cliSet) {
  return {Host(cliSet, "TBLoginHost"), Host(cliSet, "TBTradeHost"), Host(cliSet, "TBWuliuHost")};
}

TTaoBao::TTaoBao(TaoBaoOptions options, LogHandler onLog, RefreshHandler onRefresh, LogHandler onAttention)
    : options_(std::move(options)),
      onLog_(std::move(onLog)),
      onRefresh_(std::move(onRefresh)),
      onAttention_(std::move(onAttention)) {
  start();
}

TTaoBao::~TTaoBao() {
  terminateWorker();
  wait();
}

void TTaoBao::StartWatch(const std::string& keywords, const std::string& user, int intervalMs,
                         const std::string& password) {
  std::lock_guard lock(mutex_);
  watch_ = {SplitKeywords(keywords), user, password, intervalMs};
  watching_ = true;
  loginPending_ = true;
  generation_.fetch_add(1);
  wakeUp();
}

void TTaoBao::StopWatch() {
  std::lock_guard lock(mutex_);
  watching_ = false;
  loginPending_ = false;
  generation_.fetch_add(1);
}

bool TTaoBao::watching() const {
  std::lock_guard lock(mutex_);
  return watching_;
}

bool TTaoBao::loggedIn() const {
  std::lock_guard lock(mutex_);
  return loggedIn_;
}

bool TTaoBao::stale() const { return generation_.load() != runGeneration_; }

// A request is broken off when the worker ends or its watch changed, never
// between an order's shipment and its last unit's record.
bool TTaoBao::cancelled() const { return !inUnfinishedWork() && (terminating() || stale()); }

void TTaoBao::run() {
  http_ = std::make_unique<MarketHttp>([this] { return cancelled(); }, options_.httpTimeoutSeconds);
  if (options_.journal) orders_ = std::make_unique<MarketOrders>(*options_.journal);
  Clock::time_point lastPoll = Clock::now();
  while (pause(options_.tickMs)) {
    try {
      tick(lastPoll);
    } catch (const std::exception& e) {
      log(std::string("Execute-") + e.what());
    }
  }
  http_.reset();
}

void TTaoBao::tick(Clock::time_point& lastPoll) {
  Watch watch;
  bool login = false;
  bool watching = false;
  {
    std::lock_guard lock(mutex_);
    watch = watch_;
    login = std::exchange(loginPending_, false);
    watching = watching_;
    runGeneration_ = generation_.load();
  }
  const auto interval = std::chrono::milliseconds(watch.intervalMs);
  if (login) {
    const bool ok = MarketLogin(watch.user, watch.password);
    std::lock_guard lock(mutex_);
    if (!stale()) loggedIn_ = ok;
    lastPoll = Clock::now() - interval;  // the first poll follows the login at once
  }
  if (!watching || stale() || Clock::now() - lastPoll < interval) return;
  ResumeOrders();
  if (loggedIn() && !cancelled()) PollOrders(watch.keywords);
  lastPoll = Clock::now();
}

bool TTaoBao::MarketLogin(const std::string& user, const std::string& password) {
  {
    std::lock_guard lock(mutex_);
    loggedIn_ = false;
  }
  log("开始登入淘宝");
  try {
    const MarketPage page = http_->post(options_.hosts.login + "/member/login.jhtml", LoginFields(user, password));
    if (page.body.find("我的淘宝") != std::string::npos) {
      sellerId_ = http_->cookie("unb");
      log("登入淘宝成功");
      return true;
    }
    log("登入淘宝失败");
  } catch (const std::exception& e) {
    if (cancelled()) {
      http_->disconnect();
      log("登入淘宝已停止");
    } else {
      log(e.what());
    }
  }
  return false;
}

void TTaoBao::PollOrders(const std::vector<std::string>& keywords) {
  try {
    const MarketPage page =
        http_->post(options_.hosts.trade + "/trade/itemlist/list_sold_items.htm", SoldItemsQueryFields(sellerId_));
    const SoldItemsPage sold = ParseSoldItems(page.body);
    std::set<std::string> listed;
    for (const SoldOrder& order : sold.orders) listed.insert(order.orderNo);
    HoldUndecided(listed);
    for (const SoldOrder& order : sold.orders) {
      if (cancelled()) return;  // a new start polls with its own keywords
      handleOrder(order, sold.token, keywords);
    }
  } catch (const std::exception& e) {
    http_->disconnect();
    if (!cancelled()) log(std::string("TaoBaoSearchAndFH") + e.what());
  }
}

void TTaoBao::checkpoint(const char* step, const std::string& orderNo, int unit) const {
  if (options_.checkpoint) options_.checkpoint(step, orderNo, unit);
}

void TTaoBao::log(const std::string& text) {
  deliver([h = onLog_, line = QString::fromStdString(text)] { h(line); });
}

void TTaoBao::logOnce(const std::string& orderNo, const std::string& text) {
  if (!told_.insert(orderNo + '\n' + text).second) return;
  log(text);
}

void TTaoBao::attention(const std::string& orderNo, const std::string& text) {
  if (!told_.insert(orderNo + '\n' + text).second) return;
  log(text);
  deliver([h = onAttention_, line = QString::fromStdString(text)] { h(line); });
}

}  // namespace marlo
