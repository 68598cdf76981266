#include "client/core/workers/check_net_state.h"

#include <QTimer>


#include "client/core/data/busy_flag.h"
#include "client/core/data/pub_data.h"
#include "client/core/journal/journal_kinds.h"
#include "client/core/state/client_state.h"
#include "client/core/state/login_expiry.h"
#include "client/core/text/composed_text.h"
#include "common/money.h"
#include "common/text.h"
#include "tessin/tessin.h"

namespace marlo {
namespace {

bool IsFinal(int64_t type) { return type == -1 || (type >= 4 && type <= 6); }

// Today at 00:00, local time.
double StartOfToday() {
  const DateTime::Parts p = DateTime::now().parts();
  return DateTime::fromParts(p.year, p.month, p.day)->days();
}

// Sets Type of today's payment row of the order, under the list's busy flag.
// The flag is only tried, never waited for on the window thread: a holder on
// this thread may be pumping events right now; the change is then retried.
void MarkTopUp(DataSet& list, int32_t id, int32_t type, const std::function<void()>& then) {
  int expected = 0;
  if (!list.tag().compare_exchange_strong(expected, 1)) {
    QTimer::singleShot(10, [&list, id, type, then] { MarkTopUp(list, id, type, then); });
    return;
  }
  if (list.active() && (list.locate("tYYS_MainID", Value{int64_t{id}}) || list.locate("MainID", Value{int64_t{id}}))) {
    list.setValue("Type", Value{int64_t{type}});
    list.post();
  }
  list.tag().store(0);
  then();
}

}  // namespace

CheckNetTimings WithLoginInterval(CheckNetTimings pace, int32_t loginIntervalMs) {
  pace.checkIntervalMs = loginIntervalMs > 0 ? loginIntervalMs : 0;
  return pace;
}

TCheckNetState::TCheckNetState(TdmPubData& data, ClientState& state, CheckNetTimings timings,
                               NetStateHandler setNetState)
    : data_(data), state_(state), timings_(timings), setNetState_(std::move(setNetState)),
      finder_(FindSale), lastCheck_(std::chrono::steady_clock::now()) {
  start();
}

TCheckNetState::~TCheckNetState() {
  terminateWorker();
  wait();
}

void TCheckNetState::AddPending(int32_t id, Money amount, const std::string& number) {
  PendingTopUp entry{id, number.substr(0, GbkCutLength(number, 50)), amount};
  std::lock_guard lock(pendingMutex_);
  pending_.push_back(std::move(entry));
}

void TCheckNetState::SetSaleFinder(SaleFinder finder) {
  std::lock_guard lock(finderMutex_);
  finder_ = std::move(finder);
}

void TCheckNetState::RequestAccountRefresh(AccountHandler handler) {
  std::lock_guard lock(handlerMutex_);
  accountHandler_ = std::move(handler);
  refreshRequested_ = true;
  refreshArrived_.store(true);
  wakeUp();
}

void TCheckNetState::RefreshAccount() {
  {
    std::lock_guard lock(handlerMutex_);
    if (!accountHandler_) return;
    refreshRequested_ = true;
  }
  refreshArrived_.store(true);
  wakeUp();
}

void TCheckNetState::SetMessageHandler(MessageHandler handler) {
  std::lock_guard lock(handlerMutex_);
  messageHandler_ = std::move(handler);
}

size_t TCheckNetState::pendingCount() const {
  std::lock_guard lock(pendingMutex_);
  return pending_.size();
}

void TCheckNetState::loadCatalogs() {
  GetJFXM(&data_.adqJFLE);
  GetCity(&data_.adqCity);
  GetYYSTC(&data_.adqYYSTC);
  const std::string sql = "select * from tYYS where IsActive=" + state_.Dialect.trueLit;
  OpenAndExec(&data_.adqYYS, 177, sql.c_str());
  // Set on the window thread before the signal: a payment window created
  // from here on finds the step done, one created before gets the signal.
  state_.LastMesTime.store(StartOfToday());
  started_.store(true);
  emit catalogsLoaded();
  InitIdAntiFreeze();
}

void TCheckNetState::run() {
  if (!runOnCreatorThread([this] { loadCatalogs(); })) return;
  while (!terminating()) {
    try {
      refreshArrived_.store(false);
      cycle();
    } catch (...) {
      // A cycle's failure waits for the next cycle.
    }
    // A refresh asked for during the cycle (whose wake-up a shorter pause
    // may have taken) is served by the next cycle at once.
    if (refreshArrived_.load()) continue;
    if (!pause(timings_.cycleMs)) break;
  }
}

void TCheckNetState::fetchBulletin(int32_t* result) {
  GetGGInfoReply bulletin{};
  const int32_t r = GetGGInfo(&bulletin);
  if (result) *result = r;
  if (r != 0) return;
  std::lock_guard lock(handlerMutex_);
  if (!messageHandler_) return;
  const QString text = QString::fromStdString(Trim(GetText(bulletin.text)));
  deliver([h = messageHandler_, text] { h(text, 0, MessageRecord{}); });
}

void TCheckNetState::cycle() {
  bool refresh;
  {
    std::lock_guard lock(handlerMutex_);
    refresh = refreshRequested_;
  }
  if (refresh) {
    SaleSummary summary{};
    if (GetJFInfo(state_.AccountID, &summary) == 0) {
      std::lock_guard lock(handlerMutex_);
      refreshRequested_ = false;
      deliver([h = accountHandler_, summary] { h(summary, false); });
    }
    if (!pause(timings_.afterAccountMs)) return;
    fetchBulletin(nullptr);
  }

  const auto now = std::chrono::steady_clock::now();
  if (now - lastCheck_ >= std::chrono::milliseconds(timings_.checkIntervalMs) && GetTcpCliState() == 0) {
    if (skipStateCheck_) {
      skipStateCheck_ = false;
    } else {
      int32_t r = 0;
      fetchBulletin(&r);
      // The bulletin's reply cannot say that the server lost the login; the
      // check call can.
      if (r == 0) CheckLoginLost(false);
      skipStateCheck_ = true;
      deliver([h = setNetState_, r] { h(r); });
      if (!pause(timings_.afterStateMs)) return;
    }
    followUp();
    lastCheck_ = std::chrono::steady_clock::now();
  }
  if (terminating()) return;
  reconcile();
  if (terminating()) return;
  pollMessages();
}

void TCheckNetState::reconcile() {
  SaleFinder finder;
  {
    std::lock_guard lock(finderMutex_);
    finder = finder_;
  }
  const std::vector<ReconciledSale> sales =
      ReconcileJournal(data_.journal, state_.AccountID, finder, kReconcileLinesPerNotice, timings_.unknownSettleMs);
  if (sales.empty()) return;
  // A booked top-up is followed up with the carrier like any other.
  for (const ReconciledSale& sale : sales)
    if (sale.booked && IsTopUpKind(sale.entry.kind))
      AddPending(sale.entry.recordId, sale.entry.amount, sale.entry.target);
  const MessageRecord notice = ReconcileNotice(sales, state_.LastMesTime.load());
  std::lock_guard lock(handlerMutex_);
  if (messageHandler_) deliver([h = messageHandler_, notice] { h(QString(), 1, notice); });
}

void TCheckNetState::followUp() {
  PendingTopUp entry;
  {
    std::lock_guard lock(pendingMutex_);
    if (pending_.empty()) return;
    if (readPosition_ >= pending_.size()) readPosition_ = 0;
    entry = pending_[readPosition_++];
  }
  const std::string filter =
      " MainID = " + std::to_string(entry.id) + " and tJMYH_MainID = " + std::to_string(state_.AccountID);
  DataSet& record = data_.adqGetJFInfo;
  if (GetJFRecord(state_.AccountID, 1, filter.c_str(), &record, 154, false, false) != 0) return;
  if (!record.active() || record.isEmpty()) return;
  record.first();
  const int64_t type = record.asInt("Type");
  if (!IsFinal(type)) return;
  {
    // Only this thread removes entries and AddPending only appends, so the
    // entry just read is still the one before the read position.
    std::lock_guard lock(pendingMutex_);
    if (readPosition_ > 0 && readPosition_ <= pending_.size()) pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(readPosition_ - 1));
    if (readPosition_ > 0) --readPosition_;
  }
  data_.journal.setCarrierType(state_.AccountID, entry.id, static_cast<int>(type));
  MessageRecord m{};
  m.timeStamp = state_.LastMesTime.load();
  const bool failed = type == -1;
  SetComposedText(m.title, failed ? QStringLiteral("缴费失败") : QStringLiteral("缴费成功"));
  SetComposedText(m.content, QString::fromStdString(entry.number + " 缴费 " + ShortYuan(entry.amount) +
                                                    (failed ? " 元 失败！" : " 元 成功！")));
  finishTopUp(entry.id, static_cast<int32_t>(type), m);
  // The carrier's failure gave the money back: the figures shown follow.
  if (failed) RefreshAccount();
}

void TCheckNetState::finishTopUp(int32_t id, int32_t type, MessageRecord record) {
  MessageHandler handler;
  {
    std::lock_guard lock(handlerMutex_);
    handler = messageHandler_;
  }
  DataSet* list = &data_.adqDRJF;
  deliver([list, id, type, record, handler] {
    MarkTopUp(*list, id, type, [handler, record] { handler(QString(), 1, record); });
  });
}

void TCheckNetState::pollMessages() {
  MessageRecord m{};
  m.timeStamp = state_.LastMesTime.load();
  if (GetMesInfo(&m) != 0 || m.accountId < 0) return;
  state_.LastMesTime.store(m.timeStamp);
  std::lock_guard lock(handlerMutex_);
  deliver([h = messageHandler_, m] { h(QString(), 1, m); });
}

void RefreshAccountFigures(const ClientState& state) {
  if (TCheckNetState* worker = state.workers.checkNetState) worker->RefreshAccount();
}

}  // namespace marlo
