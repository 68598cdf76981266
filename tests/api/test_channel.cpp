// Connections under contention: the busy flag, separate connections, waiting
// with a time-out, the message pump and two threads selling at once.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "gate.h"
#include "tessin_fixture.h"

namespace marlo::test {
namespace {

using Channel = TessinSession;

std::atomic<int> g_pumps{0};
void CountingPump() { ++g_pumps; }

// A top-up whose reply carries the request's sequence number as record id, so
// each caller can tell its own reply.
Reply EchoSequence(const Request& r) {
  int32_t seq = 0;
  std::memcpy(&seq, r.body.data() + 420, 4);
  return Frame(Bytes(425).i32(220, seq));
}

AddMoneyRequest TopUp(int32_t seq) {
  AddMoneyRequest r{};
  SetRaw(r.target, "13800138000");
  r.amount = 100;
  r.saleSeq = seq;
  return r;
}

// Keeps the main connection busy with a top-up the server holds back.
class BusyMain {
 public:
  BusyMain(TessinSession& /*session*/, ScriptedServer& server, Gate& gate) : gate_(gate) {
    const size_t before = server.requests().size();
    thread_ = std::thread([this] { result_ = AddMoney(TopUp(1), &reply_, 0, false); });
    EXPECT_TRUE(server.waitForRequests(before + 1));
    connection_ = server.requests().back().connection;
  }
  ~BusyMain() { finish(); }
  int finish() {
    gate_.open();
    if (thread_.joinable()) thread_.join();
    return result_;
  }
  int connection() const { return connection_; }

 private:
  Gate& gate_;
  std::thread thread_;
  AddMoneyReply reply_{};
  int result_ = -100;
  int connection_ = -1;
};

TEST_F(Channel, BusyMainSendsOtherCallsOverTheirOwnConnections) {
  Gate gate;
  serveWith(0, [&](const Request& r) {
    gate.wait();
    return EchoSequence(r);
  });
  serve(155, Frame(I32(0)));
  serve(301, Frame(I32(0)));
  BusyMain busy(*this, *server_, gate);
  ASSERT_EQ(GetTcpCliState(), 1);

  EXPECT_EQ(EditPw(EditPwRequest{}), 0);  // B
  EXPECT_EQ(CheckNet(), 0);               // B, without the pump
  std::set<int> used;
  for (const Request& r : server_->requests()) {
    if (r.command == 155 || r.command == 301) used.insert(r.connection);
  }
  EXPECT_EQ(used.size(), 2u);  // a new connection for each
  EXPECT_EQ(used.count(busy.connection()), 0u);
  EXPECT_EQ(GetTcpCliState(), 1);  // still the held exchange's

  EXPECT_EQ(busy.finish(), 0);
  EXPECT_EQ(GetTcpCliState(), 0);
  EXPECT_EQ(EditPw(EditPwRequest{}), 0);
  EXPECT_EQ(server_->requests().back().connection, busy.connection());  // back on main

  // Every connection of the process speaks with the same client id.
  std::set<ClientId> ids;
  for (const Request& r : server_->requests()) ids.insert(r.clientId);
  EXPECT_EQ(ids.size(), 1u);
}

TEST_F(Channel, WaitingForABusyConnectionGivesUpAfterTheTimeOut) {
  // Connections with a long read time-out, then a short busy-wait bound: read
  // time-outs keep their first values, so the held exchange outlives the waits.
  CloseAPI(true);
  ASSERT_TRUE(InitAPI("127.0.0.1", server_->port(), 10, server_->port()));
  ASSERT_TRUE(InitAPI("127.0.0.1", server_->port(), 1, server_->port()));
  Gate gate;
  serveWith(0, [&](const Request& r) {
    gate.wait();
    return EchoSequence(r);
  });
  SetMessagePump(CountingPump);
  BusyMain busy(*this, *server_, gate);

  struct Case {
    const char* name;
    std::function<int32_t()> call;
    bool pumps;
  };
  const std::vector<Case> cases = {
      {"GetManRegInfo", [] { GetManRegInfoReply r{}; return GetManRegInfo(&r); }, true},
      {"MangSendInfo", [] { return MangSendInfo(MangSendInfoRequest{}); }, true},
      {"Login waits without the pump", [] { LoginReply r{}; return static_cast<int32_t>(Login(LoginRequest{}, &r)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_pumps = 0;
    EXPECT_EQ(c.call(), 4);
    if (c.pumps) {
      EXPECT_GT(g_pumps.load(), 0);
    } else {
      EXPECT_EQ(g_pumps.load(), 0);
    }
  }
  EXPECT_EQ(busy.finish(), 0);
  EXPECT_EQ(server_->requests().size(), 1u);  // nothing but the held top-up went out
}

TEST_F(Channel, PumpDuringASocketWaitCanStartASecondSale) {
  serveWith(0, [](const Request& r) {
    int32_t seq = 0;
    std::memcpy(&seq, r.body.data() + 420, 4);
    if (seq == 1) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return EchoSequence(r);
  });
  static AddMoneyReply second{};
  static std::atomic<int> secondResult{-100};
  secondResult = -100;
  // An event handler that runs while the first sale waits: it starts another.
  SetMessagePump([] {
    int expected = -100;
    if (secondResult.compare_exchange_strong(expected, -200)) {
      secondResult = AddMoney(TopUp(2), &second, 0, false);
    }
  });
  InitIdAntiFreeze();

  AddMoneyReply first{};
  EXPECT_EQ(AddMoney(TopUp(1), &first, 0, false), 0);
  EXPECT_EQ(secondResult.load(), 0);
  EXPECT_EQ(first.recordId, 1);
  EXPECT_EQ(second.recordId, 2);
  const auto sales = server_->requests(0);
  ASSERT_EQ(sales.size(), 2u);
  EXPECT_NE(sales[0].connection, sales[1].connection);
}

TEST_F(Channel, TwoThreadsSellingAtOnceEachGetTheirOwnReplies) {
  serveWith(0, [](const Request& r) {
    // Now and then a slow reply, so that the other thread finds main busy.
    if (r.body[420] % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return EchoSequence(r);
  });
  constexpr int kSales = 100;
  std::atomic<int> wrong{0};
  auto seller = [&](int32_t firstSeq) {
    for (int32_t seq = firstSeq; seq < firstSeq + kSales; ++seq) {
      AddMoneyReply reply{};
      if (AddMoney(TopUp(seq), &reply, 0, false) != 0 || reply.recordId != seq) ++wrong;
    }
  };
  std::thread a(seller, 1000);
  std::thread b(seller, 2000);
  a.join();
  b.join();
  EXPECT_EQ(wrong.load(), 0);
  const auto sales = server_->requests(0);
  EXPECT_EQ(sales.size(), 2u * kSales);
  // The slow replies made one seller find main busy: separate connections were used.
  std::set<int> connections;
  for (const Request& r : sales) connections.insert(r.connection);
  EXPECT_GT(connections.size(), 1u);
  EXPECT_EQ(GetTcpCliState(), 0);
}

}  // namespace
}  // namespace marlo::test
