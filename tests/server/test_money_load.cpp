// Money stays exact under load: eight threads sell top-ups and reverse some of
// them through the one process-wide session of the client library (so through
// separate connections whenever the main one is busy), while the simulated
// carrier completes, fails and refunds them. The balance must end as the sum
// of the booked records, every answered sale must be booked once, and that
// must hold also when the server is killed in the middle and restarted.
//
// MARLO_MONEY_LOAD_OPS sets the sales per thread (default 250; CI keeps it).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <iostream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "tessin_client.h"
#include "test_db.h"
#include "topupd_process.h"

namespace marlo::test {
namespace {

constexpr int kThreads = 8;

int OpsPerThread() {
  const char* env = getenv("MARLO_MONEY_LOAD_OPS");
  const int n = env != nullptr ? atoi(env) : 0;
  return n > 0 ? n : 250;
}

struct Answer {
  bool reversal = false;
  int32_t status = -1;
  int32_t recordId = 0;
  int32_t value = 0;
  int32_t reversedId = 0;  // reversals: the sale they reverse
};

// Runs the load until every thread has done its sales or met a failed
// exchange; returns the answers with return code 0.
class Load {
 public:
  explicit Load(int opsPerThread) : ops_(opsPerThread) {}

  void run() {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back([this, t] { worker(t); });
    for (auto& th : threads) th.join();
  }
  int answered() const { return answered_; }
  int transportFailures() const { return failures_; }
  std::vector<Answer> answers() {
    std::lock_guard lock(mutex_);
    return answers_;
  }

 private:
  void worker(int t) {
    int32_t lastSale = 0, lastValue = 0;
    for (int i = 0; i < ops_; ++i) {
      // Unique numbers keep the same-number rule out of the way; the last
      // digit varies, so that the carrier fails and refunds some.
      char number[16];
      std::snprintf(number, sizeof number, "139%02d%06d", t, i);
      Answer a;
      AddMoneyReply reply{};
      if (AddMoney(TopUpRequest("8001", number, 100 * (1 + i % 5)), &reply, 0, false) != 0) {
        ++failures_;
        return;
      }
      a.status = reply.status;
      a.recordId = reply.recordId;
      a.value = reply.value;
      record(a);
      if (reply.status == 0) {
        lastSale = reply.recordId;
        lastValue = reply.value;
      }
      if (i % 3 == 2 && lastSale != 0) {
        FXMoneyReply back{};
        if (FXMoney(ReversalRequest(lastSale, lastValue), &back, 1) != 0) {
          ++failures_;
          return;
        }
        Answer r;
        r.reversal = true;
        r.status = back.status;
        r.recordId = back.recordId;
        r.value = back.value;
        r.reversedId = lastSale;
        record(r);
        lastSale = 0;
      }
    }
  }
  void record(const Answer& a) {
    std::lock_guard lock(mutex_);
    answers_.push_back(a);
    ++answered_;
  }

  const int ops_;
  std::mutex mutex_;
  std::vector<Answer> answers_;
  std::atomic<int> answered_{0};
  std::atomic<int> failures_{0};
};

class MoneyLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<TopupdProcess>(std::vector<std::string>{"--carrier-delay-ms", "20"});
    ASSERT_TRUE(server_->running());
    db_ = std::make_unique<TestDb>(server_->dbPath());
    // Enough money for the whole run, booked as a deposit like any other.
    db_->exec("BEGIN IMMEDIATE; UPDATE tJMYH SET ZHJEFen = ZHJEFen + 10000000 WHERE YYZH = '8001';"
              "INSERT INTO tCZRecord(tJMYH_MainID, CZKind, CZJEFen, ZHYEFen, TypeName, CZRQ) "
              "SELECT MainID, 0, 10000000, ZHJEFen, '银行存款', datetime('now', 'localtime') "
              "FROM tJMYH WHERE YYZH = '8001'; COMMIT;");
    firstRecord_ = db_->integer("SELECT coalesce(max(MainID), 0) + 1 FROM tJFRecord");
    ASSERT_TRUE(Connect(*server_));
    ASSERT_EQ(LogIn("8001").result, 0);
  }
  void TearDown() override {
    CloseAPI(true);
    db_.reset();
    if (HasFailure() && server_) std::cerr << "topupd log (tail):\n" << tail(server_->log());
    if (server_) server_->terminate();
  }
  static std::string tail(const std::string& log) {
    return log.size() > 4000 ? log.substr(log.size() - 4000) : log;
  }

  // Every answer with status 0 is in the ledger once, with its amount, and
  // the ledger holds nothing else but the carrier's refunds and, after a
  // kill, at most the exchanges whose answer was lost (unanswered).
  void expectBookedExactly(const std::vector<Answer>& answers, int unanswered = 0) {
    const std::string from = " FROM tJFRecord WHERE MainID >= " + std::to_string(firstRecord_);
    int64_t okSales = 0, okReversals = 0;
    for (const Answer& a : answers) {
      if (a.status != 0) continue;
      const std::string row = " FROM tJFRecord WHERE MainID = " + std::to_string(a.recordId);
      if (a.reversal) {
        ++okReversals;
        ASSERT_EQ(db_->integer("SELECT JFJEFen" + row), a.value) << "reversal " << a.recordId;
        ASSERT_EQ(db_->integer("SELECT RefMainID" + row), a.reversedId);
        ASSERT_EQ(db_->integer("SELECT TrjnType" + row), 1);
      } else {
        ++okSales;
        ASSERT_EQ(db_->integer("SELECT -JFJEFen" + row), a.value) << "sale " << a.recordId;
        ASSERT_EQ(db_->integer("SELECT TrjnType" + row), 0);
      }
    }
    const int64_t sales = db_->integer("SELECT count(*)" + from + " AND TrjnType = 0");
    const int64_t reversals = db_->integer("SELECT count(*)" + from + " AND TrjnType = 1");
    EXPECT_GE(sales, okSales) << "an answered sale is missing";
    EXPECT_GE(reversals, okReversals) << "an answered reversal is missing";
    EXPECT_LE(sales + reversals, okSales + okReversals + unanswered)
        << "a sale booked without an answer, or twice";
    EXPECT_EQ(db_->integer("SELECT count(*) FROM (SELECT RefMainID" + from +
                           " AND TrjnType <> 0 GROUP BY RefMainID HAVING count(*) > 1)"),
              0)
        << "a sale's money returned twice";
    EXPECT_EQ(db_->unbalancedAccounts(), "");
  }

  std::unique_ptr<TopupdProcess> server_;
  std::unique_ptr<TestDb> db_;
  int64_t firstRecord_ = 0;
};

TEST_F(MoneyLoad, EightClientsSellAndReverseWithoutLosingAFen) {
  Load load(OpsPerThread());
  load.run();
  EXPECT_EQ(load.transportFailures(), 0);
  const auto answers = load.answers();
  int ok = 0;
  for (const Answer& a : answers) ok += a.status == 0 ? 1 : 0;
  EXPECT_GT(ok, OpsPerThread() * kThreads) << "top-ups and reversals answered 0";
  expectBookedExactly(answers);
  // The one session's calls overlapped: they came over several connections.
  std::set<std::string> peers;
  const std::string log = server_->log();
  const std::regex sale("peer=(\\S+) client=\\S+ code=0 ");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), sale); it != std::sregex_iterator(); ++it) {
    peers.insert((*it)[1]);
  }
  EXPECT_GT(peers.size(), 1u);
  // Once the carrier is done there are refunds too, and the sums still hold.
  const std::string pending = "SELECT count(*) FROM tJFRecord WHERE CarrierDue IS NOT NULL";
  for (int i = 0; i < 500 && db_->integer(pending) > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(db_->integer(pending), 0);
  EXPECT_GT(db_->integer("SELECT count(*) FROM tJFRecord WHERE TrjnType = 3 AND MainID >= " +
                         std::to_string(firstRecord_)),
            0);
  expectBookedExactly(answers);
}

TEST_F(MoneyLoad, KilledInTheMiddleAndRestartedNothingIsLostOrUnpaid) {
  const int ops = OpsPerThread();
  Load load(ops);
  std::atomic<bool> finished{false};
  std::thread killer([&] {
    while (!finished && load.answered() < ops * kThreads / 3) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server_->kill();
  });
  load.run();
  finished = true;
  killer.join();
  EXPECT_GT(load.transportFailures(), 0) << "the clients noticed the server going";

  ASSERT_TRUE(server_->restart());
  db_ = std::make_unique<TestDb>(server_->dbPath());
  expectBookedExactly(load.answers(), load.transportFailures());

  // The restarted server goes on serving.
  ASSERT_TRUE(Connect(*server_));
  ASSERT_EQ(LogIn("8001").result, 0);
  AddMoneyReply reply{};
  ASSERT_EQ(AddMoney(TopUpRequest("8001", "13899999990", 1000), &reply, 0, false), 0);
  EXPECT_EQ(+reply.status, 0);
  EXPECT_EQ(db_->unbalancedAccounts(), "");
}

}  // namespace
}  // namespace marlo::test
