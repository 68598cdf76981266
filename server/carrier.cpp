/*
 * Runs the simulated carrier. Start spawns a thread that calls Step each tick until Stop sets
 * stopping_ under mutex_ and wakes it. Each Step first checks in a read whether any top-up is due
 * or any auction has ended. Only then does it open one write that advances up to kBatch due
 * top-ups and hands ended auctions to their bidders.
 */
#include "server/carrier.h"

#include <algorithm>
#include <vector>

#include "server/clock.h"
#include "server/log.h"
#include "server/sale/ledger.h"

namespace marlo::topupd {

namespace {

// Caps the top-ups moved in one write; the rest wait for later rounds, oldest CarrierDue first.
constexpr int kBatch = 200;

struct Due {
  int64_t id;
  int64_t state;
  std::string number;
  bool reversed;
};

}  // namespace

void CarrierSimulator::Start() {
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
}

void CarrierSimulator::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void CarrierSimulator::Run() {
  // A quarter of the carrier delay, clamped to 10..200 ms: a 1000 ms delay polls every 200 ms, and
  // a 0 ms delay polls every 10 ms.
  const auto tick = std::chrono::milliseconds(std::clamp(options_.carrierDelayMs / 4, 10, 200));
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // The lock is dropped around Step, so Stop can set stopping_ without waiting for database
    // work. An exception from one round is logged, and the loop goes on.
    lock.unlock();
    try {
      Step(NowMs());
    } catch (const std::exception& e) {
      LogLine(std::string("carrier: ") + e.what());
    }
    lock.lock();
    // The predicate also catches a stop set before the wait began.
    wake_.wait_for(lock, tick, [this] { return stopping_; });
  }
}

int CarrierSimulator::Step(int64_t nowMs) {
  const std::string now = LocalTimeText();
  // The read comes first, so an idle round opens no write transaction.
  const bool anything = db_.Read([&](Connection& c) {
    return c.QueryInt("SELECT 1 FROM tJFRecord WHERE CarrierDue IS NOT NULL AND CarrierDue <= ?",
                      nowMs) ||
           c.QueryInt("SELECT 1 FROM tPhoneNum WHERE IsJP = 1 AND JPEndTime <> '' AND "
                      "JPEndTime <= ?",
                      now);
  });
  if (!anything) return 0;
  return db_.Write([&](Connection& c) {
    std::vector<Due> due;
    Statement& s = c.Prepare(
                         "SELECT MainID, Type, AddTelNum, IsFX FROM tJFRecord WHERE CarrierDue IS "
                         "NOT NULL AND CarrierDue <= ? ORDER BY CarrierDue LIMIT " +
                         std::to_string(kBatch))
                       .BindAll(nowMs);
    while (s.Step()) due.push_back(Due{s.Int(0), s.Int(1), s.Text(2), s.Int(3) != 0});
    for (const Due& d : due) {
      // State 0 moves to 1 and is due again one delay later, so a top-up takes two rounds to
      // finish.
      if (d.state == 0) {
        c.Exec("UPDATE tJFRecord SET Type = 1, CarrierDue = ? WHERE MainID = ?",
               nowMs + options_.carrierDelayMs, d.id);
        continue;
      }
      // A negative carrierFailDigit turns failures off. With digit 7, 13912345677 fails. A
      // reversed top-up is marked -1 but gets no second refund.
      const bool fails = options_.carrierFailDigit >= 0 && !d.number.empty() &&
                         d.number.back() == '0' + options_.carrierFailDigit;
      if (fails && !d.reversed) BookReturn(c, d.id, 3, "失败退款", "充值失败退款");
      // A top-up the carrier has confirmed is state 5: the one a counter may reverse.
      c.Exec("UPDATE tJFRecord SET Type = ?, CarrierDue = NULL WHERE MainID = ?", fails ? -1 : 5,
             d.id);
    }
    // JPEndTime is compared as text against LocalTimeText's "YYYY-MM-DD hh:mm:ss".
    c.Exec("UPDATE tPhoneNum SET IsJP = 0, tJMYH_MainID = JPtJMYH_MainID WHERE IsJP = 1 AND "
           "JPEndTime <> '' AND JPEndTime <= ?",
           now);
    // Counts the top-ups handled, not the auctions closed.
    return static_cast<int>(due.size());
  });
}

}  // namespace marlo::topupd
