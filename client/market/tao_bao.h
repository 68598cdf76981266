// TTaoBao, the marketplace order worker: logs in to the seller's shop, reads
// the paid orders at the interval the operator set, ships each order whose
// title carries a keyword and a face value, and tops the buyer's number up
// through AddMoney once per unit sold, writing a row of tTradeTrjn for each
// attempt. Every step goes to the window's log.
//
// An order number is handled once: an order the marketplace still lists as
// paid at the next poll (or after a restart, from tTradeTrjn) is skipped, so
// a buyer is never topped up twice for one order.
#pragma once

#include <QString>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/core/workers/worker_thread.h"

namespace marlo {

class IniFile;
class LocalDatabase;
class MarketHttp;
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
  int32_t accountId = 0;
  int httpTimeoutSeconds = 60;
  int tickMs = 100;
};

class TTaoBao : public WorkerThread {
  Q_OBJECT
 public:
  using LogHandler = Handler<QString>;
  using RefreshHandler = Handler<>;

  // The thread starts at once, not watching.
  TTaoBao(TaoBaoOptions options, LogHandler onLog, RefreshHandler onRefresh = {});
  ~TTaoBao() override;

  // Window thread. Starts watching: the login runs on the worker's thread
  // right away, then, when it succeeded, a poll, and one more each interval.
  // A failed login leaves the worker watching but polling nothing until it is
  // started again.
  void StartWatch(const std::string& keywords, const std::string& user, int intervalMs, const std::string& password);
  void StopWatch();
  bool watching() const;
  bool loggedIn() const;

 protected:
  void run() override;

 private:
  struct Watch {
    std::vector<std::string> keywords;
    std::string user, password;
    int intervalMs = 0;
  };

  void tick(std::chrono::steady_clock::time_point& lastPoll);
  bool MarketLogin(const std::string& user, const std::string& password);
  void PollOrders(const std::vector<std::string>& keywords);
  void handleOrder(const SoldOrder& order, const std::string& token, const std::vector<std::string>& keywords);
  // The buyer's number when the marketplace took the shipment.
  std::optional<std::string> ShipOrder(const SoldOrder& order, const std::string& token);
  void TopUpOrder(const std::string& number, const std::string& orderNo, int shop, int fast, int count, double face);
  void RecordOrder(const std::string& number, double face, int type, const std::string& message, int fast, int shop,
                   const std::string& orderNo);
  bool handledBefore(const std::string& orderNo);
  std::string absolute(const std::string& link) const;
  void log(const std::string& text);

  const TaoBaoOptions options_;
  LogHandler onLog_;
  RefreshHandler onRefresh_;
  std::unique_ptr<MarketHttp> http_;  // worker thread only

  mutable std::mutex mutex_;  // guards the four below
  Watch watch_;
  bool watching_ = false;
  bool loginPending_ = false;
  bool loggedIn_ = false;

  std::string sellerId_;             // worker thread only
  std::set<std::string> handled_;    // worker thread only
};

}  // namespace marlo
