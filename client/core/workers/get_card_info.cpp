/*
 * Runs home-location look-ups on a worker thread: the window records the latest number under a
 * mutex, and the worker polls for a changed request, looks it up in the local range table or
 * through Ferrow, and posts the result to the handler.
 */
#include "client/core/workers/get_card_info.h"

#include "client/core/data/local_database.h"
#include "client/core/text/composed_text.h"
#include "client/core/workers/ferrow_module.h"

namespace marlo {

TGetCardInfo::TGetCardInfo(LocalDatabase* database, int pollMs) : database_(database), pollMs_(pollMs) {
  InitFerrow();
  start();
}

TGetCardInfo::~TGetCardInfo() {
  // The worker must have stopped before CloseFerrow, since it may still be inside a Ferrow
  // look-up.
  terminateWorker();
  wait();
  CloseFerrow();
}

bool TGetCardInfo::SameLookup(const std::string& number, const std::string& previous) {
  const size_t n = std::min(number.size(), previous.size());
  // For example "138001380" after "1380013800" shares nine characters and matches, while "13800"
  // after it shares only five and is looked up; an empty previous request never matches.
  return n >= 9 && number.compare(0, n, previous, 0, n) == 0;
}

void TGetCardInfo::LookupNumber(const std::string& number, ResultHandler handler) {
  std::lock_guard lock(requestMutex_);
  if (SameLookup(number, requested_)) return;
  requested_ = number;
  if (handler) handler_ = std::move(handler);
  busy_.store(true);
}

HomeLocationRecord TGetCardInfo::Look(LocalDatabase* database, const std::string& number) {
  HomeLocationRecord r{};
  const std::string prefix = number.substr(0, 7);
  if (database) {
    if (const auto range = database->findRange(prefix)) {
      SetRaw(r.number, prefix);
      SetComposedText(r.location, QString::fromStdString(range->proveName + "," + range->city));
      SetComposedText(r.cardType, QString::fromStdString(range->cardType));
      SetComposedText(r.areaCode, QString::fromStdString(range->code));
      SetComposedText(r.areaCode2, QString::fromStdString(range->code));
      return r;
    }
  }
  r = HomeLocationRecord{};
  SetRaw(r.number, number);
  LookUpFerrow(&r);
  return r;
}

void TGetCardInfo::run() {
  while (pause(pollMs_)) {
    std::string number;
    ResultHandler handler;
    {
      std::lock_guard lock(requestMutex_);
      // A request equal to the one last handled is skipped, so each new number is served once.
      if (requested_ == lastHandled_) continue;
      lastHandled_ = requested_;
      number = requested_;
      handler = handler_;
    }
    const HomeLocationRecord record = Look(database_, number);
    if (handler) deliver([handler, record] { handler(record); });
    busy_.store(false);
  }
}

}  // namespace marlo
