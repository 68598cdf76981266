// The order worker against the fake marketplace on loopback and a real
// topupd, logged in as an account that may deliver by itself; the log lines
// and list refreshes it hands over are collected on the test's thread.
#pragma once

#include <QPointer>
#include <QStringList>

#include <memory>
#include <string>

#include "client/core/data/local_database.h"
#include "client/core/journal/market_orders.h"
#include "client/market/tao_bao.h"
#include "common/dataset.h"
#include "event_loop.h"
#include "fake_market.h"
#include "server_session.h"
#include "test_db.h"

namespace marlo::test {

using testsupport::FakeMarket;
using testsupport::FakeOrder;

class MarketRun {
 public:
  explicit MarketRun(int httpTimeoutSeconds = 5) : httpTimeoutSeconds_(httpTimeoutSeconds) {
    seedSaleSeq();
    startWorker();
  }
  // As a login sets it: the highest sale number the server has seen.
  void seedSaleSeq() {
    State().SaleSeq = static_cast<int32_t>(
        TestDb(session.server->dbPath())
            .integer("SELECT SaleSeq FROM tJMYH WHERE MainID = " + std::to_string(State().AccountID)));
  }
  ~MarketRun() { stopWorker(); }

  void startWorker() {
    TaoBaoOptions o;
    o.hosts = {market.url(), market.url(), market.url()};
    o.database = &session.data.adcCliData;
    o.journal = &session.data.journal;
    o.accountId = State().AccountID;
    o.httpTimeoutSeconds = httpTimeoutSeconds_;
    o.tickMs = 10;
    o.checkpoint = checkpoint;
    worker = new TTaoBao(o, {nullptr, [this](QString line) { lines << line; }}, {nullptr, [this] { ++refreshes; }},
                         {nullptr, [this](QString text) { attention << text; }});
  }
  void stopWorker() {
    if (worker) worker->terminateWorker();
    WaitUntil([this] { return worker.isNull(); });
  }
  void start(const std::string& keywords = "移动;联通", int intervalMs = 60000,
             const std::string& password = FakeMarket::kPassword) {
    worker->StartWatch(keywords, FakeMarket::kUser, intervalMs, password);
  }

  // Waits for a log line holding text; the number of such lines.
  bool waitForLine(const QString& text, int count = 1, int timeoutMs = 20000) {
    return WaitUntil([&] { return linesWith(text) >= count; }, timeoutMs);
  }
  int linesWith(const QString& text) const {
    int n = 0;
    for (const QString& l : lines) n += l.contains(text) ? 1 : 0;
    return n;
  }

  // The local rows, every day.
  const DataSet& rows() {
    session.data.adcCliData.loadTradeOrders(rows_, {"2000-01-01", {}, {}});
    return rows_;
  }
  // The server's top-ups of a number.
  int64_t serverSales(const std::string& number) {
    TestDb db(session.server->dbPath());
    return db.integer("SELECT count(*) FROM tJFRecord WHERE SaleKind = 0 AND TrjnType = 0 AND AddTelNum = '" +
                      number + "'");
  }

  ServerSession session;
  FakeMarket market;
  // The order's recorded state.
  std::optional<MarketOrder> order(const std::string& orderNo) {
    return MarketOrders(session.data.journal).find(orderNo);
  }

  QPointer<TTaoBao> worker;
  QStringList lines;
  QStringList attention;  // what the operator was told to look at
  int refreshes = 0;
  std::function<void(const std::string&, const std::string&, int)> checkpoint;  // for the next startWorker

 private:
  const int httpTimeoutSeconds_;
  DataSet rows_;
};

}  // namespace marlo::test
