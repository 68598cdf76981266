// Session state that no export shows: the SQL dialect, and what a failed send
// does to the connection.
#include <gtest/gtest.h>

#include <atomic>

#include "api/channel/server_session.h"
#include "tessin_fixture.h"

namespace marlo::test {
namespace {

using SessionState = TessinSession;

// Each case serves one reply to login (150) or registration (313) and checks the dialect the
// session ends up with. The byte that decides it is at 674 in the login record and at 363 in the
// registration record. The same character gives opposite dialects in the two replies: '0' is
// numeric after login but named after registration.
TEST_F(SessionState, DialectFollowsLoginAndRegistrationBytes) {
  struct Case {
    const char* name;
    int32_t command;
    std::string reply;
    bool named;
  };
  const std::vector<Case> cases = {
      {"login '0' is numeric", 150, I32(0) + Bytes(1042).u8(674, '0').str(), false},
      {"login binary 0 is named", 150, I32(0) + Bytes(1042).u8(674, 0).str(), true},
      {"login refused still sets it", 150, I32(0) + Bytes(1042).i32(0, 1).u8(674, '0').str(), false},
      {"registration binary 0 is numeric", 313, Bytes(867).u8(363, 0), false},
      {"registration '0' is named", 313, Bytes(867).u8(363, '0'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from the other dialect so that each case shows a change.
    Session().SetDialect(c.named ? NumericDialect() : NamedDialect());
    // serve replaces the handler for that command on each iteration, so a later case's reply never
    // meets an earlier one's.
    serve(c.command, Frame(c.reply));
    if (c.command == 150) {
      LoginReply reply{};
      ASSERT_EQ(Login(LoginRequest{}, &reply), 0);
    } else {
      GetManRegInfoReply reply{};
      ASSERT_EQ(GetManRegInfo(&reply), 0);
    }
    const DialectTokens d = Session().Dialect();
    EXPECT_EQ(d.named, c.named);
    // The named dialect quotes dates with '#', the numeric one with a single quote.
    EXPECT_EQ(d.dateQuote, c.named ? "#" : "'");
  }
  EXPECT_EQ(Session().accountId.load(), 0);  // the refused login set no account
}

// A transport that fails sends on request and otherwise passes through.
class FlakyTransport final : public ComObject<INetTran, kINetTranId> {
 public:
  // Wraps the session's real transport and forwards every call to it, except a send that has been
  // told to fail.
  explicit FlakyTransport(TransportRef real) : real_(std::move(real)) {}
  bool SendStream(MemoryStream& request, TcpClient& connection) override {
    // exchange(false) clears the flag as it reads it, so only one send fails for each time
    // failSends is set.
    if (failSends.exchange(false)) return false;
    return real_->SendStream(request, connection);
  }
  bool ReceiveStream(MemoryStream& reply, TcpClient& connection) override {
    return real_->ReceiveStream(reply, connection);
  }
  void Reserved() override {}

  std::atomic<bool> failSends{false};

 private:
  // With a private destructor, outside code cannot delete the object directly; its lifetime rests
  // with the TransportRef that adopts it.
  ~FlakyTransport() override = default;
  TransportRef real_;
};

TEST_F(SessionState, SendFailureDropsTheConnectionAndTheNextCallReconnects) {
  // Keeps a reference to the real transport so that it can be put back at the end of the test.
  const TransportRef real = Session().TransportOf(Transport::First);
  auto* flaky = new FlakyTransport(real);
  // Adopt hands the new object to the session; the raw flaky pointer stays usable while the
  // session holds it.
  Session().SetTransport(Transport::First, TransportRef::Adopt(flaky));
  serve(155, Frame(I32(0)));
  // The sale reply is 425 bytes so that the retried AddMoney succeeds.
  serve(0, Frame(Bytes(425)));
  // A first successful call makes sure a connection exists before the count is taken.
  ASSERT_EQ(EditPw(EditPwRequest{}), 0);
  const int before = server_->connections();

  struct Case {
    const char* name;
    std::function<int32_t()> call;
    int32_t result;
  };
  const std::vector<Case> cases = {
      {"EditPw reports 4", [] { return static_cast<int32_t>(EditPw(EditPwRequest{})); }, 4},
      {"AddMoney reports 7",
       [] {
         AddMoneyReply reply{};
         return static_cast<int32_t>(AddMoney(AddMoneyRequest{}, &reply, 0, false));
       },
       7},
  };
  int reconnects = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case fails one send, expects that call's own error code (4 or 7) and a state of 0, then
    // expects the next call to open one new connection. The counts add up: after the second case,
    // connections() must be before + 2.
    flaky->failSends = true;
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(GetTcpCliState(), 0);
    EXPECT_EQ(c.call(), 0);  // reconnected and sent
    ++reconnects;
    EXPECT_EQ(server_->connections(), before + reconnects);
  }
  // Puts the real transport back, so the session no longer goes through FlakyTransport.
  Session().SetTransport(Transport::First, real);
}

}  // namespace
}  // namespace marlo::test
