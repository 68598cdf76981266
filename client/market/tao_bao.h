// TTaoBao, the marketplace order worker: logs in to the seller's shop, reads
// the paid orders at the interval the operator set, ships each order whose
// title carries a keyword and a face value, and tops the buyer's number up
// through AddMoney once per unit sold, writing a row of tTradeTrjn for each
// attempt. Every step goes to the window's log.
//
// Each order's state is recorded before every step that cannot be taken back
// (client/core/journal/market_orders.h), and nothing cuts off the steps from
// the shipment to the last unit's record: a stop, a new start or the end of
// the worker waits for them. A run that ended in between anyway (a killed
// program) is resumed by the next start: the units still owed are topped up,
// each once. An order whose shipment cannot be decided is held for the
// operator, who is told in the log and the notice window. An order already
// delivered (or, from older versions, with a row in tTradeTrjn) is skipped
// when the marketplace still lists it as paid.
#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/core/journal/market_orders.h"
#include "client/core/workers/worker_thread.h"
#include "common/money.h"

namespace marlo {

class IniFile;
class LocalDatabase;
class MarketHttp;
class SaleJournal;
struct SoldOrder;

// The marketplace's sites: scheme and host of each ("https://login.taobao.com").
struct MarketHosts {
  std::string login;
  std::string trade;
  std::string logistics;
};
MarketHosts ReadMarketHosts(const IniFile& cliSet);

struct TaoBaoOptions {
  MarketHosts hosts;
  LocalDatabase* database = nullptr;  // tTradeTrjn; rows are not kept without it
  // The sale journal, and beside it the orders' states: nothing is shipped
  // without it.
  SaleJournal* journal = nullptr;
  int32_t accountId = 0;
  int httpTimeoutSeconds = 60;
  int tickMs = 100;
  // Called on the worker's thread at each step, with its name, the order and
  // the unit (1-based; 0 for the order's own steps): "shipped" once the
  // shipment is recorded, "sent" when a unit's reply came and before it is
  // journaled, "recorded" once its outcome is. For tests that stop a run there.
  std::function<void(const std::string& step, const std::string& orderNo, int unit)> checkpoint;
};

class TTaoBao : public WorkerThread {
  Q_OBJECT
 public:
  using LogHandler = Handler<QString>;
  using RefreshHandler = Handler<>;

  // The thread starts at once, not watching. onAttention gets what the
  // operator must look at (it is in the log too).
  TTaoBao(TaoBaoOptions options, LogHandler onLog, RefreshHandler onRefresh = {}, LogHandler onAttention = {});
  ~TTaoBao() override;

  // Window thread. Starts watching: the login runs on the worker's thread
  // right away, then, when it succeeded, a poll, and one more each interval.
  // A failed login leaves the worker watching but polling nothing until it is
  // started again. Orders a previous run left owed are resumed at each poll.
  void StartWatch(const std::string& keywords, const std::string& user, int intervalMs, const std::string& password);
  // Takes effect at once: a login or a poll under way is broken off, except
  // for an order between its shipment and its last unit's record, which is
  // finished first.
  void StopWatch();
  bool watching() const;
  bool loggedIn() const;
  // True while an order is between its shipment and its last unit's record.
  bool delivering() const { return inUnfinishedWork(); }

 protected:
  void run() override;

 private:
  struct Watch {
    std::vector<std::string> keywords;
    std::string user, password;
    int intervalMs = 0;
  };

  void tick(std::chrono::steady_clock::time_point& lastPoll);
  // True once the watch this run started under was stopped or replaced.
  bool stale() const;
  bool cancelled() const;
  bool MarketLogin(const std::string& user, const std::string& password);
  void PollOrders(const std::vector<std::string>& keywords);
  void handleOrder(const SoldOrder& order, const std::string& token, const std::vector<std::string>& keywords);
  // Ships the order; true when the marketplace took the shipment. From the
  // record of the shipment on, `busy` holds the worker to the order.
  bool ShipOrder(const SoldOrder& order, const std::string& token, MarketOrder& state,
                 std::optional<UnfinishedWork>& busy);
  // Tops up the units still owed, each recorded before it leaves.
  void TopUpOrder(MarketOrder& state);
  void ResumeOrders();
  // Orders left shipping by an earlier run and no longer listed as paid.
  void HoldUndecided(const std::set<std::string>& listed);
  bool record(const MarketOrder& state);
  void RecordOrder(const MarketOrder& state, int type, const std::string& message);
  bool handledBefore(const std::string& orderNo);
  std::string absolute(const std::string& link) const;
  void checkpoint(const char* step, const std::string& orderNo, int unit) const;
  void log(const std::string& text);
  // Once per order and worker: in the log, and to the operator.
  void attention(const std::string& orderNo, const std::string& text);
  void logOnce(const std::string& orderNo, const std::string& text);

  const TaoBaoOptions options_;
  LogHandler onLog_;
  RefreshHandler onRefresh_;
  LogHandler onAttention_;
  std::unique_ptr<MarketHttp> http_;            // worker thread only
  std::unique_ptr<MarketOrders> orders_;        // worker thread only

  mutable std::mutex mutex_;  // guards the four below
  Watch watch_;
  bool watching_ = false;
  bool loginPending_ = false;
  bool loggedIn_ = false;
  // Raised by every start and stop; a run under an older one is stale.
  std::atomic<unsigned> generation_{0};
  unsigned runGeneration_ = 0;  // worker thread only

  std::string sellerId_;              // worker thread only
  std::set<std::string> told_;        // worker thread only: orders logged once
};

}  // namespace marlo
