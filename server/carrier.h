// The simulated carrier. A top-up is booked waiting (Type 0); after the
// configured delay the carrier takes it up (1), and after the delay again it
// is done (4) or, for numbers ending in the configured digit, failed (-1) and
// refunded in the same transaction. A top-up reversed in the meantime has had
// its money back already and is not refunded twice. The carrier also closes
// auctions whose time is up: the highest bidder then holds the number.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "server/db/database.h"
#include "server/options.h"

namespace marlo::topupd {

class CarrierSimulator {
 public:
  CarrierSimulator(Database& db, const Options& options) : db_(db), options_(options) {}
  ~CarrierSimulator() { Stop(); }
  CarrierSimulator(const CarrierSimulator&) = delete;
  CarrierSimulator& operator=(const CarrierSimulator&) = delete;

  void Start();
  void Stop();

  // One round: every step that is due by nowMs. Returns the records moved.
  int Step(int64_t nowMs);

 private:
  void Run();

  Database& db_;
  const Options& options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace marlo::topupd
