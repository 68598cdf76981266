// TCheckNetState, the network check worker: loads the catalogs once, fetches
// the account figures when asked, polls the bulletin and the server's
// messages, reports the network state on every second check, follows up
// top-ups whose outcome the server had not decided yet, one per check in
// turn, and resolves the sales of the local journal whose outcome is unknown
// (client/core/journal), in every cycle.
//
// Every handler runs on the window thread; so does every change to the shared
// data sets (the catalogs, today's payment list).
#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "client/core/journal/reconcile.h"
#include "client/core/workers/worker_thread.h"
#include "common/money.h"
#include "common/records.h"

namespace marlo {

class TdmPubData;
struct ClientState;

struct CheckNetTimings {
  int checkIntervalMs = 30000;  // the login reply's check interval
  int cycleMs = 15000;          // one pass of the loop
  int afterAccountMs = 100;     // between the account fetch and the bulletin
  int afterStateMs = 3000;      // after a network state check
  // How long a sale whose reply was lost may still be booked by a slow
  // server: not found before then, it is asked about again.
  int unknownSettleMs = 60000;
};

// The pace with the login reply's check interval in it: 0 (or less) checks
// on every cycle.
CheckNetTimings WithLoginInterval(CheckNetTimings pace, int32_t loginIntervalMs);

// A top-up whose final state is still open.
struct PendingTopUp {
  int32_t id = 0;      // the order's record id on the server
  std::string number;  // at most 50 bytes
  Money amount;
};

class TCheckNetState : public WorkerThread {
  Q_OBJECT
 public:
  using AccountHandler = Handler<SaleSummary, bool>;            // summary, add
  using MessageHandler = Handler<QString, int, MessageRecord>;  // text, kind, record
  using NetStateHandler = Handler<int>;                         // the bulletin call's result

  // Starts at once.
  TCheckNetState(TdmPubData& data, ClientState& state, CheckNetTimings timings,
                 NetStateHandler setNetState);
  // How unknown sales are looked up; the library's call unless set before
  // the first cycle (tests).
  void SetSaleFinder(SaleFinder finder);
  ~TCheckNetState() override;

  void AddPending(int32_t id, Money amount, const std::string& number);
  void RequestAccountRefresh(AccountHandler handler);
  // The account figures again, to the handler given before, without waiting
  // for the rest of the cycle's pause: after a movement of money made
  // outside the main window (a card deposit, a commission withdrawal, a
  // reversal).
  void RefreshAccount();
  void SetMessageHandler(MessageHandler handler);
  // True once the catalogs are loaded.
  bool started() const { return started_.load(); }
  size_t pendingCount() const;

 signals:
  // On the window thread, right after the catalogs were loaded: the payment
  // window fills its lists from them.
  void catalogsLoaded();

 protected:
  void run() override;

 private:
  void loadCatalogs();
  void cycle();
  void fetchBulletin(int32_t* result);
  void followUp();
  void reconcile();
  void pollMessages();
  void finishTopUp(int32_t id, int32_t type, MessageRecord record);

  TdmPubData& data_;
  ClientState& state_;
  const CheckNetTimings timings_;
  const NetStateHandler setNetState_;
  std::atomic<bool> started_{false};

  mutable std::mutex handlerMutex_;
  AccountHandler accountHandler_;
  MessageHandler messageHandler_;
  bool refreshRequested_ = false;
  std::atomic<bool> refreshArrived_{false};

  mutable std::mutex pendingMutex_;
  std::vector<PendingTopUp> pending_;
  size_t readPosition_ = 0;

  std::mutex finderMutex_;
  SaleFinder finder_;

  bool skipStateCheck_ = false;
  std::chrono::steady_clock::time_point lastCheck_;
};

// After a window moved money: the main window's balance and day figures
// refresh themselves through the network worker, when it runs.
void RefreshAccountFigures(const ClientState& state);

}  // namespace marlo
