// TGetCardInfo, the home-location worker: maps a phone number to province,
// city, card type and area code, from the local number-range table when it
// knows the number's first seven digits and else through Ferrow.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "client/core/workers/worker_thread.h"
#include "common/records.h"

namespace marlo {

class LocalDatabase;

class TGetCardInfo : public WorkerThread {
  Q_OBJECT
 public:
  using ResultHandler = Handler<HomeLocationRecord>;

  // Starts at once; database may be null (Ferrow only). pollMs: how often the
  // worker looks for a new request.
  explicit TGetCardInfo(LocalDatabase* database, int pollMs = 200);
  ~TGetCardInfo() override;

  // Window thread. Asks for the number's home location; the handler, when one
  // is given, replaces the previous one. A number that agrees with the last
  // request in their common part of at least nine characters is not looked up
  // again, so digits typed after the ninth do not repeat the look-up.
  void LookupNumber(const std::string& number, ResultHandler handler = {});
  // The rule above: whether a number needs no look-up after the other.
  static bool SameLookup(const std::string& number, const std::string& previous);
  // True from a request until its result is handed over.
  bool busy() const { return busy_.load(); }

  // The look-up itself (what the worker runs for each request).
  static HomeLocationRecord Look(LocalDatabase* database, const std::string& number);

 protected:
  void run() override;

 private:
  LocalDatabase* const database_;
  const int pollMs_;
  std::mutex requestMutex_;
  std::string requested_;
  std::string lastHandled_;
  ResultHandler handler_;
  std::atomic<bool> busy_{false};
};

}  // namespace marlo
