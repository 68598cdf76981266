// Money stays exact when the server is killed again and again: three accounts
// (an agent and two of its sub-distributors, whose sales earn the agent a
// commission) sell top-ups, reverse some, and move money between agent and
// sub-distributor, each from a client process of its own, while topupd is
// SIGKILLed at random moments and once, on purpose, inside a sale between
// the debit and the sale's record. The carrier's pending top-ups are drained
// after the last restart. Then every answered operation is booked exactly
// once, nothing is booked that no client could have caused, every balance is
// the sum of its records, and the agent's commission is the sum of its shares.
//
// The test fails on a server whose sales are not transactions: configure a
// build with -DTOPUPD_TEST_WITHOUT_TRANSACTIONS=ON, build its topupd only, and
// run this test with MARLO_TOPUPD=<that build>/bin/topupd.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "tessin_client.h"
#include "test_db.h"
#include "topupd_process.h"

namespace marlo::test {
namespace {

using namespace std::chrono_literals;

enum class Role { AgentSells, AgentMovesMoney, SubSells, OtherSubSells };

struct Clerk {
  Role role;
  const char* user;
};
const Clerk kClerks[] = {{Role::AgentSells, "8001"},
                         {Role::AgentMovesMoney, "8001"},
                         {Role::SubSells, "800101"},
                         {Role::OtherSubSells, "800102"}};

// One line per exchange: "S|R|T status record value ref", or "U" when the
// exchange failed and its outcome is unknown.
void Note(int fd, char kind, int status = 0, int record = 0, int value = 0, int ref = 0) {
  char line[96];
  const int n = std::snprintf(line, sizeof line, "%c %d %d %d %d\n", kind, status, record, value, ref);
  [[maybe_unused]] const ssize_t w = ::write(fd, line, static_cast<size_t>(n));
}

// The client process of one clerk: logs in once (the server keeps the login
// across its restarts; the first login is tried until a server takes it) and works until the stop file appears.
[[noreturn]] void RunClerk(const TopupdProcess& server, int index, const std::string& answers,
                           const std::string& stopFile, int subId) {
  const Clerk& clerk = kClerks[index];
  const int fd = ::open(answers.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // The server may be killed before the first login is through: try again, as a clerk would.
  // A login the kill cut off has no reply at all: its zeroed result is no login.
  bool in = false;
  for (int attempt = 0; attempt < 200 && !in; ++attempt) {
    uint8_t rc = 1;
    in = Connect(server) && LogIn(clerk.user, kPassword, &rc).result == 0 && rc == 0;
    if (!in) std::this_thread::sleep_for(50ms);
  }
  if (!in) _exit(3);
  int32_t lastSale = 0, lastValue = 0;
  for (int i = 0; ::access(stopFile.c_str(), F_OK) != 0; ++i) {
    int rc = 0;
    if (clerk.role == Role::AgentMovesMoney) {
      FXSAddMoneyRequest r{};
      r.subId = subId;
      r.amount = i % 3 == 2 ? -700 : 1000;
      FXSAddMoneyReply reply{};
      rc = FXSAddMoney(r, &reply);
      if (rc == 0) Note(fd, 'T', reply.status, reply.recordId, r.amount);
    } else if (i % 4 == 3 && lastSale != 0 && clerk.role != Role::OtherSubSells) {
      FXMoneyReply back{};
      rc = FXMoney(ReversalRequest(lastSale, lastValue), &back, 1);
      if (rc == 0) Note(fd, 'R', back.status, back.recordId, back.value, lastSale);
      lastSale = 0;
    } else {
      // Unique numbers keep the same-number rule away; those ending in 4
      // fail at the carrier and are refunded.
      char number[16];
      std::snprintf(number, sizeof number, "13%d%08d", index, i);
      AddMoneyReply reply{};
      rc = AddMoney(TopUpRequest(clerk.user, number, 1000 * (1 + i % 3)), &reply, 0, false);
      if (rc == 0) {
        Note(fd, 'S', reply.status, reply.recordId, reply.value);
        if (reply.status == 0) lastSale = reply.recordId, lastValue = reply.value;
      }
    }
    if (rc != 0) {
      Note(fd, 'U');
      std::this_thread::sleep_for(30ms);  // the server is restarting
    }
  }
  CloseAPI(true);
  _exit(0);
}

struct Answer {
  char kind;
  int status, record, value, ref;
};

std::vector<Answer> ReadAnswers(const std::string& path) {
  std::vector<Answer> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    Answer a{};
    std::istringstream s(line);
    s >> a.kind >> a.status >> a.record >> a.value >> a.ref;
    out.push_back(a);
  }
  return out;
}

class MoneyKills : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<TopupdProcess>(std::vector<std::string>{"--carrier-delay-ms", "150"});
    ASSERT_TRUE(server_->running());
    db_ = std::make_unique<TestDb>(server_->dbPath());
    for (const char* user : {"8001", "800101", "800102"}) {
      db_->exec(std::string("BEGIN IMMEDIATE; UPDATE tJMYH SET ZHJEFen = ZHJEFen + 10000000 "
                            "WHERE YYZH = '") + user + "';"
                "INSERT INTO tCZRecord(tJMYH_MainID, CZKind, CZJEFen, ZHYEFen, TypeName, CZRQ) "
                "SELECT MainID, 0, 10000000, ZHJEFen, '银行存款', datetime('now', 'localtime') "
                "FROM tJMYH WHERE YYZH = '" + user + "'; COMMIT;");
    }
    firstSale_ = db_->integer("SELECT coalesce(max(MainID), 0) + 1 FROM tJFRecord");
    firstDeposit_ = db_->integer("SELECT coalesce(max(MainID), 0) + 1 FROM tCZRecord");
    agentId_ = db_->integer("SELECT MainID FROM tJMYH WHERE YYZH = '8001'");
    commissionBefore_ = db_->integer("SELECT DiscountMoneyFen FROM tJMYH WHERE MainID = " +
                                     std::to_string(agentId_));
  }
  void TearDown() override {
    db_.reset();
    if (HasFailure() && server_) {
      const std::string log = server_->log();
      std::cerr << "topupd log (tail):\n" << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
    }
    if (server_) server_->terminate();
  }

  std::unique_ptr<TopupdProcess> server_;
  std::unique_ptr<TestDb> db_;
  int64_t firstSale_ = 0, firstDeposit_ = 0, agentId_ = 0, commissionBefore_ = 0;
};

// The clerks' processes; a test that stops early takes them down with it.
struct Clerks {
  std::vector<pid_t> pids;
  ~Clerks() {
    for (pid_t pid : pids) ::kill(pid, SIGKILL);
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  }
};

TEST_F(MoneyKills, KilledAtRandomAndInsideASaleNothingIsLostOrBookedTwice) {
  const std::string folder = server_->folder();
  const std::string stopFile = folder + "/stop";
  const int subId = static_cast<int>(db_->integer("SELECT MainID FROM tJMYH WHERE YYZH = '800101'"));
  Clerks clerks;
  for (int i = 0; i < 4; ++i) {
    const pid_t pid = fork();
    if (pid == 0) RunClerk(*server_, i, folder + "/answers" + std::to_string(i), stopFile, subId);
    clerks.pids.push_back(pid);
  }

  const unsigned seed = std::random_device()();
  std::cout << "kill moments seed " << seed << "\n";
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> moment(100, 600);
  for (int kill = 0; kill < 6; ++kill) {
    std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
    server_->kill();
    ASSERT_TRUE(server_->restart());
  }
  // Now on purpose: the third sale after this start dies half-booked.
  server_->kill();
  ASSERT_TRUE(server_->restart(false, {"--test-kill-inside-sale", "3"}));
  ASSERT_TRUE(server_->waitForLog(std::regex("killing the server inside a sale"), 20s));
  ASSERT_TRUE(server_->restart());
  std::this_thread::sleep_for(300ms);

  std::ofstream(stopFile) << "stop";
  std::vector<pid_t> working;
  working.swap(clerks.pids);
  for (pid_t pid : working) {
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a clerk could not work";
  }
  // The pending top-ups of before the kills are completed or refunded.
  const std::string pending = "SELECT count(*) FROM tJFRecord WHERE CarrierDue IS NOT NULL";
  for (int i = 0; i < 300 && db_->integer(pending) > 0; ++i) std::this_thread::sleep_for(20ms);
  ASSERT_EQ(db_->integer(pending), 0);

  int ok = 0, unknown = 0;
  const std::string sale = " FROM tJFRecord WHERE MainID = ";
  for (int i = 0; i < 4; ++i) {
    for (const Answer& a : ReadAnswers(folder + "/answers" + std::to_string(i))) {
      if (a.kind == 'U') ++unknown;
      if (a.kind == 'U' || a.status != 0) continue;
      ++ok;
      const std::string id = std::to_string(a.record);
      SCOPED_TRACE(std::string(1, a.kind) + " " + id);
      if (a.kind == 'S') {
        EXPECT_EQ(db_->integer("SELECT -JFJEFen" + sale + id), a.value);
      } else if (a.kind == 'R') {
        EXPECT_EQ(db_->integer("SELECT RefMainID" + sale + id), a.ref);
        EXPECT_EQ(db_->integer("SELECT JFJEFen" + sale + id), a.value);
      } else {
        EXPECT_EQ(db_->integer("SELECT -CZJEFen FROM tCZRecord WHERE MainID = " + id), a.value);
      }
    }
  }
  EXPECT_GT(ok, 20) << "the clerks got little done";
  EXPECT_GT(unknown, 0) << "no kill met an exchange";
  std::cout << ok << " operations answered, " << unknown << " cut off by a kill\n";

  const std::string since = std::to_string(firstSale_);
  // What the clients caused: sales and reversals in the ledger, transfers as
  // two deposit records each. More than answered only by what a kill cut off.
  const int64_t booked =
      db_->integer("SELECT count(*) FROM tJFRecord WHERE TrjnType IN (0, 1) AND MainID >= " + since) +
      db_->integer("SELECT count(*) / 2 FROM tCZRecord WHERE CZKind = 16 AND MainID >= " +
                   std::to_string(firstDeposit_));
  EXPECT_GE(booked, ok);
  EXPECT_LE(booked, ok + unknown) << "booked without any client asking";
  EXPECT_EQ(db_->integer("SELECT count(*) FROM (SELECT RefMainID FROM tJFRecord WHERE TrjnType <> 0 "
                         "AND MainID >= " + since + " GROUP BY RefMainID HAVING count(*) > 1)"),
            0)
      << "a sale's money returned twice";
  EXPECT_EQ(db_->integer("SELECT total(CZJEFen) FROM tCZRecord WHERE CZKind = 16 AND MainID >= " +
                         std::to_string(firstDeposit_)),
            0)
      << "a transfer booked on one side only";
  EXPECT_EQ(db_->unbalancedAccounts(), "");
  const std::string agent = std::to_string(agentId_);
  EXPECT_EQ(db_->integer("SELECT DiscountMoneyFen FROM tJMYH WHERE MainID = " + agent) -
                commissionBefore_,
            db_->integer("SELECT total(CommissionFen) FROM tJFRecord WHERE ParMainID = " + agent +
                         " AND MainID >= " + since))
      << "the agent's commission is not the sum of its shares";
  EXPECT_GT(db_->integer("SELECT count(*) FROM tJFRecord WHERE CommissionFen > 0 AND MainID >= " + since), 0);
  EXPECT_GT(db_->integer("SELECT count(*) FROM tJFRecord WHERE TrjnType = 3 AND MainID >= " + since), 0)
      << "no failed top-up was refunded";
}

}  // namespace
}  // namespace marlo::test
