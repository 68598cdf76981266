// Logins, verification codes and what a client without a login gets, through
// the real client library.
#include <gtest/gtest.h>

#include <regex>

#include "common/password_digest.h"
#include "topupd_fixture.h"

namespace marlo::test {
namespace {

using Sessions = TopupdTest;

// Cases share one server, and their setups accumulate. listOther turns checking on for 800101, and
// the two cases after it only change CliSnStr, so they depend on it.
TEST_F(Sessions, LoginResultsComeFromTheAccountsSituation) {
  start();
  struct Case {
    const char* name;
    std::string user;
    std::string password;
    std::string setup;
    int32_t result;
  };
  // A list that holds some other fingerprint than kFingerprint.
  const std::string listOther =
      "UPDATE tJMYH SET IsNeedCheckCli = 1, CliSnStr = '11111111111111111111111111111111' "
      "WHERE YYZH = '800101'";
  const std::vector<Case> cases = {
      {"right password", "8001", kPassword, "", 0},
      {"wrong password", "8001", "654321", "", 1},
      {"unknown operator", "7777", kPassword, "", 2},
      {"disabled account", "8009", kPassword, "", 2},
      {"computer not in the check-client list", "800101", kPassword, listOther, 3},
      {"computer in the check-client list", "800101", kPassword,
       std::string("UPDATE tJMYH SET CliSnStr = '") + kFingerprint + "' WHERE YYZH = '800101'", 0},
      {"check-client without a list checks nothing", "800101", kPassword,
       "UPDATE tJMYH SET CliSnStr = '' WHERE YYZH = '800101'", 0},
      {"new terminal of an account that verifies terminals", "8002", kPassword, "", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.setup.empty()) db_->exec(c.setup);
    // Starts at 99 so that a call which never sets rc fails the check.
    uint8_t rc = 99;
    const LoginReply reply = LogIn(c.user, c.password, &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(+reply.result, c.result);
    // Only a successful login (0) or one waiting for a verification code (4) names the account.
    // Every other result must report 0.
    const bool identified = c.result == 0 || c.result == 4;
    EXPECT_EQ(+reply.accountId, identified ? id(c.user) : 0);
    // A plain server announces dialect '0'. NamedDialectIsAnnounced expects '1'.
    EXPECT_EQ(reply.dialect, '0');
  }
}

TEST_F(Sessions, LoginReplyCarriesTheAccountsSettings) {
  start();
  // Changes 800101 only. The agent 8001 keeps its own settings, 60 and 6, checked below.
  db_->exec("UPDATE tJMYH SET SaleSeq = 41, CheckInterval = 45, MinPayPWLen = 8, "
            "FXSWeb = 'http://example.com/shop' WHERE YYZH = '800101'");
  const LoginReply agent = LogIn("8001");
  ASSERT_EQ(+agent.result, 0);
  EXPECT_EQ(+agent.checkInterval, 60);
  EXPECT_EQ(agent.canReverse, 1);
  EXPECT_EQ(agent.canQueryCustomer, 1);
  EXPECT_EQ(agent.canAutoDeliver, 1);
  EXPECT_EQ(agent.canManageSub, 1);
  EXPECT_EQ(+agent.minPayPwLen, 6);

  const LoginReply sub = LogIn("800101");
  ASSERT_EQ(+sub.result, 0);
  EXPECT_EQ(+sub.saleSeqSeed, 41);
  EXPECT_EQ(+sub.checkInterval, 45);
  EXPECT_EQ(+sub.minPayPwLen, 8);
  EXPECT_EQ(sub.canManageSub, 0);
  EXPECT_EQ(GetText(sub.homeUrl), "http://example.com/shop");

  // The sale sequence number goes on from the highest one the server saw.
  AddMoneyRequest r = TopUpRequest("800101", "13900000031", 1000);
  // Higher than the seed of 41. The next login must start from 57.
  r.saleSeq = 57;
  AddMoneyReply reply{};
  ASSERT_EQ(AddMoney(r, &reply, 0, false), 0);
  ASSERT_EQ(+reply.status, 0);
  EXPECT_EQ(+LogIn("800101").saleSeqSeed, 57);
}

TEST_F(Sessions, VerificationCodeBindsTheClientAndRemembersTheTerminal) {
  start();
  const LoginReply first = LogIn("8002");
  ASSERT_EQ(+first.result, 4);
  // The demo server logs the six-digit code, and the capture group takes it.
  const auto logged = server_->waitForLog(std::regex("user=8002 result=4 verification code (\\d{6})"));
  ASSERT_TRUE(logged) << "the demo logs the code";
  const std::string code = (*logged)[1];

  // Before the code is accepted the client id has no account.
  AddMoneyReply reply{};
  ASSERT_EQ(AddMoney(TopUpRequest("8002", "13900000041", 1000), &reply, 0, false), 0);
  // Until the code is accepted, the server answers with the not-logged-in status 41.
  EXPECT_EQ(+reply.status, 41);

  // Pre-filled so the test can tell whether the server wrote its reason into the buffer.
  char message[256] = "untouched";
  // Chosen so that it never equals the real code.
  const std::string wrong = code == "000000" ? "111111" : "000000";
  EXPECT_NE(CheckYZM(first.accountId, wrong.c_str(), message), 0);
  EXPECT_STRNE(message, "untouched") << "the server's reason is shown to the operator";
  EXPECT_EQ(CheckYZM(first.accountId, code.c_str(), message), 0);

  ASSERT_EQ(AddMoney(TopUpRequest("8002", "13900000041", 1000), &reply, 0, false), 0);
  EXPECT_EQ(+reply.status, 0) << GetText(reply.message);

  // The terminal is known from now on: no code the next time.
  EXPECT_EQ(LogIn("8002").result, 0);
  // The accepted code stores this client's fingerprint, which is why the next login needs no code.
  EXPECT_EQ(db_->text("SELECT Fingerprint FROM tJMYH_Terminal WHERE tJMYH_MainID = " +
                      std::to_string(first.accountId)),
            kFingerprint);
}

TEST_F(Sessions, VerificationCodeAllowsThreeTries) {
  start();
  const LoginReply first = LogIn("8002");
  ASSERT_EQ(+first.result, 4);
  const auto logged = server_->waitForLog(std::regex("user=8002 result=4 verification code (\\d{6})"));
  ASSERT_TRUE(logged);
  const std::string code = (*logged)[1];
  const std::string wrong = code == "000000" ? "111111" : "000000";
  char message[256] = {};
  // Three wrong codes use up the tries. After that the right code must fail as well.
  for (int i = 0; i < 3; ++i) EXPECT_NE(CheckYZM(first.accountId, wrong.c_str(), message), 0);
  EXPECT_NE(CheckYZM(first.accountId, code.c_str(), message), 0) << "the code is void after three tries";
}

TEST_F(Sessions, ClientWithoutLoginGetsOnlyRefusals) {
  start();
  // A failed attempt is no login.
  ASSERT_EQ(LogIn("8001", "wrong").result, 1);

  AddMoneyReply reply{};
  ASSERT_EQ(AddMoney(TopUpRequest("8001", "13900000051", 1000), &reply, 0, false), 0);
  EXPECT_EQ(+reply.status, 41);
  // Without a login, CheckNet reports 6.
  EXPECT_EQ(CheckNet(), 6);
  EXPECT_EQ(GetZHYE(), 10) << "a negative value";
  GetJFInfoReply summary{};
  summary.count = 12345;
  EXPECT_EQ(GetJFInfo(id("8001"), &summary), 0);
  EXPECT_EQ(+summary.count, 12345) << "an empty reply leaves the buffer";
  EditPwRequest pw{};
  SetRaw(pw.newLoginDigest, "0123456789ABCDEF");
  // Changing a password without a login is refused with 6.
  EXPECT_EQ(EditPw(pw), 6);
  // A command without a reply gets none: the next exchange reads its own.
  AddMesInfoRequest info{};
  SetComposedText(info.content, "x");
  // Returns 0 although nothing is stored, as the count below shows. The CheckNet after it proves
  // the connection still reads its own reply.
  EXPECT_EQ(AddMesInfo(info), 0);
  EXPECT_EQ(CheckNet(), 6);
  EXPECT_EQ(db_->integer("SELECT count(*) FROM tMesInfo WHERE MesContent = 'x'"), 0);
  EXPECT_EQ(db_->integer("SELECT count(*) FROM tJFRecord WHERE AddTelNum = '13900000051'"), 0);
  // The server logs status 41 for the top-up sent without a login.
  EXPECT_TRUE(server_->waitForLog(std::regex("code=0 status=41 us=\\d+ not logged in")));
}

// A failed login with the client's id (anybody may send one) leaves its
// session alone, and the login outlives a crash of the server: the counter
// sells on without logging in again.
TEST_F(Sessions, LoginSurvivesAFailedLoginAndAServerRestart) {
  start();
  ASSERT_EQ(LogIn("8001").result, 0);
  // Failed logins with the same client id must not replace the session set up by the good login.
  ASSERT_EQ(LogIn("8001", "wrong").result, 1);
  ASSERT_EQ(LogIn("7777").result, 2);
  AddMoneyReply reply{};
  ASSERT_EQ(AddMoney(TopUpRequest("8001", "13900000061", 1000), &reply, 0, false), 0);
  EXPECT_EQ(+reply.status, 0) << "still logged in after failed attempts";

  // The restarted server must listen on the same port, so the library reaches it again without a
  // new login.
  const int port = server_->mainPort();
  server_->kill();
  ASSERT_TRUE(server_->restart());
  ASSERT_EQ(server_->mainPort(), port);
  reply = {};
  ASSERT_EQ(AddMoney(TopUpRequest("8001", "13900000062", 1000), &reply, 0, false), 0);
  EXPECT_EQ(+reply.status, 0) << "the login is kept across the restart";
  EXPECT_EQ(CheckNet(), 0);
}

TEST_F(Sessions, NamedDialectIsAnnounced) {
  start({"--dialect", "named"});
  const LoginReply reply = LogIn("8001");
  ASSERT_EQ(+reply.result, 0);
  // The login reply carries the dialect as a character. GetManRegInfo carries it as a number.
  EXPECT_EQ(reply.dialect, '1');
  GetManRegInfoReply reg{};
  ASSERT_EQ(GetManRegInfo(&reg), 0);
  EXPECT_EQ(reg.dialect, 1);
}

TEST_F(Sessions, AccountCommands) {
  start();
  ASSERT_EQ(LogIn("8001").result, 0);
  const std::string account = std::to_string(id("8001"));
  EXPECT_EQ(CheckNet(), 0);
  GetManRegInfoReply reg{};
  ASSERT_EQ(GetManRegInfo(&reg), 0);
  EXPECT_EQ(reg.dialect, 0);

  // Balance byte: whole yuan, lowest byte.
  const int64_t balance = db_->integer("SELECT ZHJEFen FROM tJMYH WHERE MainID = " + account);
  // With 123456 fen the balance is 1234 yuan, and 1234 % 256 gives the byte 210.
  EXPECT_EQ(GetZHYE(), static_cast<uint8_t>((balance / 100) % 256));

  // Today's standing sales: two more top-ups, one of them reversed, add one.
  GetJFInfoReply before{};
  // Taken before the new sales, so the counts below compare differences.
  ASSERT_EQ(GetJFInfo(id("8001"), &before), 0);
  AddMoneyReply one{}, two{}, back{};
  ASSERT_EQ(AddMoney(TopUpRequest("8001", "13900000061", 2000), &one, 0, false), 0);
  ASSERT_EQ(AddMoney(TopUpRequest("8001", "13900000062", 3000), &two, 0, false), 0);
  // Reverses the second top-up, so only the first adds to the count and the amount.
  ASSERT_EQ(FXMoney(ReversalRequest(two.recordId, two.value), &back, 1), 0);
  ASSERT_EQ(+back.status, 0);
  GetJFInfoReply summary{};
  ASSERT_EQ(GetJFInfo(id("8001"), &summary), 0);
  EXPECT_EQ(+summary.count, before.count + 1);
  EXPECT_EQ(+summary.amount, before.amount + one.value);
  // The reversal is the last movement, so its reply's balance is the current one.
  EXPECT_EQ(+summary.balance, +back.balance);

  // Pay password: the old one must be right; the new one then sells.
  const std::string newPay = PayDigestOf("8001", "777777");
  EditPwRequest pay{};
  SetRaw(pay.oldPayDigest, PayDigestOf("8001", "000000"));
  SetRaw(pay.newPayDigest, newPay);
  // The old pay digest is wrong, so the change is refused with 6.
  EXPECT_EQ(EditPw(pay), 6);
  SetRaw(pay.oldPayDigest, PayDigestOf("8001"));
  EXPECT_EQ(EditPw(pay), 0);
  AddMoneyRequest sale = TopUpRequest("8001", "13900000063", 1000);
  AddMoneyReply reply{};
  ASSERT_EQ(AddMoney(sale, &reply, 0, false), 0);
  EXPECT_EQ(+reply.status, 11) << "the old pay password is gone";
  SetRaw(sale.payDigest, newPay);
  ASSERT_EQ(AddMoney(sale, &reply, 0, false), 0);
  EXPECT_EQ(+reply.status, 0);

  // Login password.
  EditPwRequest login{};
  // The login digest is built locally from the new password and sent in place of the password.
  SetRaw(login.newLoginDigest, PasswordDigest("8001", "abcdef", DigestKey::Login));
  EXPECT_EQ(EditPw(login), 0);
  // The old login password now gives result 1, wrong password.
  EXPECT_EQ(LogIn("8001", kPassword).result, 1);
  EXPECT_EQ(LogIn("8001", "abcdef").result, 0);

  // Commands without a reply: stored, and the connection stays in step.
  MangSendInfoRequest notice{};
  SetComposedText(notice.target, "13900000064");
  SetComposedText(notice.detail1, "通知");
  EXPECT_EQ(MangSendInfo(notice), 0);
  AddMesInfoRequest own{};
  SetComposedText(own.title, "提醒");
  SetComposedText(own.content, "明天补货");
  EXPECT_EQ(AddMesInfo(own), 0);
  // A copy aimed at 8002, which is not 8001 or one of its sub-distributors. Only the first message
  // may be stored.
  AddMesInfoRequest other = own;
  other.accountId = id("8002");
  EXPECT_EQ(AddMesInfo(other), 0);
  // Three commands that get no reply have gone before. CheckNet still gets its own answer.
  EXPECT_EQ(CheckNet(), 0);
  EXPECT_EQ(db_->integer("SELECT count(*) FROM tSendInfo WHERE Target = '13900000064' AND "
                         "tJMYH_MainID = " + account),
            1);
  EXPECT_EQ(db_->integer("SELECT count(*) FROM tMesInfo WHERE MesContent = '明天补货'"), 1)
      << "a message only for the account itself or its sub-distributors";
}

}  // namespace
}  // namespace marlo::test
