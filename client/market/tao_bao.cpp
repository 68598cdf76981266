/*
 * Runs the marketplace worker loop. run builds the HTTP client on the worker thread and calls tick
 * every tickMs until the worker is told to stop. tick copies the watch under the mutex, logs in
 * when a start asked for it, and polls the sold-items page once per interval while logged in. Each
 * listed order passes through handleOrder: face value and quantity checks, a skip for orders
 * handled before, the shipment, then one journaled AddMoney top-up and one trade row per unit. Log
 * lines and list refreshes go to the window through deliver.
 */
#include "client/market/tao_bao.h"

#include <QUrl>

#include "client/core/data/local_database.h"
#include "client/core/journal/journal_kinds.h"
#include "client/core/journal/journaled_send.h"
#include "client/core/state/client_state.h"
#include "client/core/settings/cliset.h"
#include "client/market/market_forms.h"
#include "client/market/market_http.h"
#include "client/market/order_topup.h"
#include "client/market/page_text.h"
#include "client/market/sold_orders.h"
#include "common/text.h"
#include "tessin/tessin.h"

namespace marlo {
namespace {

using Clock = std::chrono::steady_clock;

// Trailing slashes are stripped so that paths starting with "/" can be appended; a host ending in
// "//" loses both.
std::string Host(const IniFile& ini, const char* key) {
  std::string host = Trim(ReadSettingText(ini, key));
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The search resumes after the inserted text, so the replacement is not scanned again, e.g.
// "&amp;amp;" becomes "&amp;" in one pass.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

MarketHosts ReadMarketHosts(const IniFile& cliSet) {
  return {Host(cliSet, "TBLoginHost"), Host(cliSet, "TBTradeHost"), Host(cliSet, "TBWuliuHost")};
}

TTaoBao::TTaoBao(TaoBaoOptions options, LogHandler onLog, RefreshHandler onRefresh)
    : options_(std::move(options)), onLog_(std::move(onLog)), onRefresh_(std::move(onRefresh)) {
  // The thread starts in the body, after options_ and both handlers are initialised, so run only
  // ever sees them set.
  start();
}

// The worker is told to stop, and then the destructor waits until run has left its loop and
// released the HTTP client.
TTaoBao::~TTaoBao() {
  terminateWorker();
  wait();
}

void TTaoBao::StartWatch(const std::string& keywords, const std::string& user, int intervalMs,
                         const std::string& password) {
  std::lock_guard lock(mutex_);
  // The watch and the login request are set under one lock, so the next tick takes the new user
  // and password together with the login.
  watch_ = {SplitKeywords(keywords), user, password, intervalMs};
  watching_ = true;
  loginPending_ = true;
}

void TTaoBao::StopWatch() {
  std::lock_guard lock(mutex_);
  // Clearing loginPending_ drops a login that a start asked for and no tick has taken yet.
  watching_ = false;
  loginPending_ = false;
}

bool TTaoBao::watching() const {
  std::lock_guard lock(mutex_);
  return watching_;
}

bool TTaoBao::loggedIn() const {
  std::lock_guard lock(mutex_);
  return loggedIn_;
}

void TTaoBao::run() {
  // The client is created on the worker thread and is given a callback that reports terminating().
  http_ = std::make_unique<MarketHttp>([this] { return terminating(); }, options_.httpTimeoutSeconds);
  Clock::time_point lastPoll = Clock::now();
  while (pause(options_.tickMs)) {
    try {
      // An exception from one tick is logged, and the loop carries on at the next tick.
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
    // exchange takes the login request and clears it in one step, so each start leads to at most
    // one login.
    login = std::exchange(loginPending_, false);
    watching = watching_;
  }
  const auto interval = std::chrono::milliseconds(watch.intervalMs);
  if (login) {
    const bool ok = MarketLogin(watch.user, watch.password);
    std::lock_guard lock(mutex_);
    loggedIn_ = ok;
    lastPoll = Clock::now() - interval;  // the first poll follows the login at once
  }
  // Example: with an interval of 60000 ms and the last poll 59 s ago, this tick does nothing.
  // lastPoll is reset even when not logged in, so a failed login polls nothing until a new start.
  if (!watching || Clock::now() - lastPoll < interval) return;
  if (loggedIn()) PollOrders(watch.keywords);
  lastPoll = Clock::now();
}

bool TTaoBao::MarketLogin(const std::string& user, const std::string& password) {
  {
    std::lock_guard lock(mutex_);
    // loggedIn_ is cleared before the request, so loggedIn() reports false while the login runs.
    loggedIn_ = false;
  }
  log("开始登入淘宝");
  try {
    const MarketPage page = http_->post(options_.hosts.login + "/member/login.jhtml", LoginFields(user, password));
    // Success is judged only by a marker text in the returned page. The seller id then comes from
    // the "unb" cookie and goes into every sold-items query.
    if (page.body.find("我的淘宝") != std::string::npos) {
      sellerId_ = http_->cookie("unb");
      log("登入淘宝成功");
      return true;
    }
    log("登入淘宝失败");
  } catch (const std::exception& e) {
    log(e.what());
  }
  return false;
}

void TTaoBao::PollOrders(const std::vector<std::string>& keywords) {
  try {
    const MarketPage page =
        http_->post(options_.hosts.trade + "/trade/itemlist/list_sold_items.htm", SoldItemsQueryFields(sellerId_));
    const SoldItemsPage sold = ParseSoldItems(page.body);
    for (const SoldOrder& order : sold.orders) handleOrder(order, sold.token, keywords);
  } catch (const std::exception& e) {
    log(std::string("TaoBaoSearchAndFH") + e.what());
    // After a failed poll the HTTP client is disconnected; no order of that page is handled.
    http_->disconnect();
  }
}

void TTaoBao::handleOrder(const SoldOrder& order, const std::string& token, const std::vector<std::string>& keywords) {
  log(OrderLogLine(order));
  // Every check runs before anything is shipped: a missing face value, an invalid count or an
  // order handled before each ends the order with a log line.
  const std::optional<double> face = FaceValueOf(order.title, keywords);
  if (!face) {
    log(order.title + " 不符合规则");
    return;
  }
  // Checked before shipping: the count is what the buyer paid for.
  const std::optional<int> count = QuantityOf(order.quantity);
  if (!count) {
    log(order.orderNo + " 销售数量无效：" + order.quantity);
    return;
  }
  if (handledBefore(order.orderNo)) {
    log(order.orderNo + " 已处理过，不再充值");
    return;
  }
  const std::optional<std::string> number = ShipOrder(order, token);
  if (!number) return;
  // The order is marked handled once the shipment succeeded, before any top-up, so a later poll
  // that still lists it neither ships nor tops it up again.
  handled_.insert(order.orderNo);
  TopUpOrder(*number, order.orderNo, 0, 0, *count, *face);
}

std::optional<std::string> TTaoBao::ShipOrder(const SoldOrder& order, const std::string& token) {
  // An order without a ship link is skipped without a log line.
  if (order.shipLink.empty()) return std::nullopt;
  static constexpr std::string_view kPhoneMark = "手机/小灵通号";
  const bool isVirtual = order.goodsKind.find("虚拟物品") != std::string::npos;
  std::string marketOrderId;
  try {
    const MarketPage ship = http_->get(absolute(order.shipLink));
    const size_t mark = ship.body.find(kPhoneMark);
    // A ship page without the phone-number label is logged in full, and the order stays unshipped.
    if (mark == std::string::npos) {
      log(ship.body);
      return std::nullopt;
    }
    std::string number;
    FormFields form;
    std::string target;
    if (isVirtual) {
      // The order id is read quoted when the page has it as an attribute, and otherwise from a
      // query string up to the next "&". It is used only in the failure log.
      marketOrderId = ship.body.find("order_id=\"") != std::string::npos
                          ? ExtractBetween("order_id=\"", "\"", ship.body)
                          : ExtractBetween("order_id=", "&", ship.body);
      // For virtual goods the number is the first span after the label, and the form is posted
      // back to the URL the ship page was finally served from.
      number = Trim(ExtractBetween("<span>", "<", std::string_view(ship.body).substr(mark)));
      form = VirtualConsignFields(token);
      target = ship.finalUrl;
    } else {
      // For delivery goods the number lies between the label and the remark text, and the consign
      // URL carries the order number percent-encoded.
      number = Trim(ExtractBetween("手机/小灵通号码:", "备注", ship.body));
      form = DeliveryConsignFields(ship.body);
      target = options_.hosts.logistics + "/user/consign.htm?trade_id=" +
               QUrl::toPercentEncoding(QString::fromStdString(order.orderNo)).toStdString();
    }
    // Nothing is shipped that could not be topped up.
    if (!AllDigits(number)) {
      log(order.orderNo + " 充值号码无效：" + number);
      return std::nullopt;
    }
    const MarketPage answer = http_->post(target, form);
    // The shipment counts as done only when the answer holds the success text; the number returned
    // is then the one TopUpOrder tops up.
    if (answer.body.find("恭喜您，操作成功") != std::string::npos) {
      log(order.orderNo + " 淘宝发货成功");
      return number;
    }
    log(order.orderNo + " 淘宝发货失败" + (isVirtual ? " llOrder - " + marketOrderId : std::string()));
  } catch (const std::exception& e) {
    log(std::string("FH-") + e.what());
    http_->disconnect();
  }
  return std::nullopt;
}

void TTaoBao::TopUpOrder(const std::string& number, const std::string& orderNo, int shop, int fast, int count,
                         double face) {
  // One request per unit. An exception ends the loop, so the units after it are not sent; e.g.
  // with a count of 3, a failure in the second unit leaves the third unsent.
  for (int unit = 0; unit < count; ++unit) {
    try {
      AddMoneyRequest request = MarketTopUpRequest(options_.accountId, number, orderNo, face);
      // Numbered like the counter's sales, so that a top-up whose reply is
      // lost is found again on the server.
      request.saleSeq = RaiseSaleSeq();
      AddMoneyReply reply{};
      const auto send = [&] {
        return SendJournaled(kMarketJournalKind, request, Money::FromFen(request.amount), &reply,
                             [&request](AddMoneyReply* r) { return AddMoney(request, r, 0, false); });
      };
      int rc = send();
      // A reply with status 8 is sent once more with attempt set to the reply's value plus one,
      // e.g. value 1 sends attempt 2. The reply is cleared first so the second answer is read on
      // its own.
      if (rc == 0 && reply.status == 8) {
        request.attempt = static_cast<uint8_t>(reply.value + 1);
        reply = AddMoneyReply{};
        rc = send();
      }
      // Type 1 marks a top-up the server took and 2 any other outcome; both are recorded.
      const int type = rc == 0 && reply.status == 0 ? 1 : 2;
      RecordOrder(number, face, type, MarketTopUpMessage(rc, reply, number), fast, shop, orderNo);
      // The order list is refreshed after each unit, not only at the end of the order.
      deliver([h = onRefresh_] { h(); });
    } catch (const std::exception& e) {
      log(std::string("AddPayToS-") + e.what());
      break;
    }
  }
}

void TTaoBao::RecordOrder(const std::string& number, double face, int type, const std::string& message, int fast,
                          int shop, const std::string& orderNo) {
  // The error starts as the no-database message, so that text is what gets logged when there is no
  // database.
  std::string error = "本地数据库未打开";
  if (!options_.database || !options_.database->addTradeOrder({number, face, type, message, fast, shop, orderNo}, &error))
    log("AddTaoBaoRe-" + error);
}

bool TTaoBao::handledBefore(const std::string& orderNo) {
  if (handled_.count(orderNo)) return true;
  // The in-memory set is checked first, then the database. A lookup that gives no answer counts as
  // not handled.
  return options_.database && options_.database->hasTradeOrder(orderNo).value_or(false);
}

std::string TTaoBao::absolute(const std::string& link) const {
  const std::string href = Replace(link, "&amp;", "&");
  // rfind(x, 0) tests only for a prefix. Absolute links are kept, "//" links get https, and any
  // other link is joined to the trade host with one slash, e.g. "a.htm" becomes the trade host +
  // "/a.htm".
  if (href.rfind("http://", 0) == 0 || href.rfind("https://", 0) == 0) return href;
  if (href.rfind("//", 0) == 0) return "https:" + href;
  return options_.hosts.trade + (href.rfind('/', 0) == 0 ? "" : "/") + href;
}

void TTaoBao::log(const std::string& text) {
  // The text is converted on the worker thread, so the delivered call holds its own QString and
  // its own copy of the handler.
  deliver([h = onLog_, line = QString::fromStdString(text)] { h(line); });
}

}  // namespace marlo
