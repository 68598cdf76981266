// The session's life: calls before InitAPI, a second InitAPI, closing and
// reconnecting, and a caller's own customer connection.
#include <gtest/gtest.h>

#include <functional>

#include "brevik/tcp_client.h"
#include "common/dataset.h"
#include "tessin_fixture.h"

namespace marlo::test {
namespace {

// After CloseAPI(true) every entry point must answer from its table row with no exchange: two
// record queries and AddMoney give 0, CheckYZM gives -1 and the rest give 4. Output buffers and
// the message text stay as they were.
TEST(BeforeInitAPI, CallsAnswerWithoutAnExchange) {
  CloseAPI(true);
  DataSet query;
  AddMoneyReply sale;
  // The 0xAB fill lets the later comparison show that AddMoney wrote nothing, even though it
  // returned 0.
  std::memset(&sale, 0xAB, sizeof sale);
  AddMoneyReply reply{};
  GetJFRecordNumReply count{};
  GetJFInfoReply info{};
  GetGGInfoReply gg{};
  GetGGInfoFromDBRequest ggOut{};
  GetJFConfigInfoRequest config{};
  GetMesInfoReply mes{};
  GetCusInfoRequest cus{};
  GetCusInfoByNGBOSSReply boss{};
  GetManRegInfoReply reg{};
  LoginReply login{};
  char message[201] = "kept";

  struct Case {
    const char* name;
    // std::function lets lambdas with and without captures share one table.
    std::function<int32_t()> call;
    int32_t result;
  };
  const std::vector<Case> cases = {
      {"GetJFRecord", [&] { return GetJFRecord(0, 1, "", &query, 154, true, false); }, 0},
      {"GetAccountRestMoney", [&] { return GetAccountRestMoney(0, &query, 152, false); }, 0},
      {"AddMoney", [&] { return AddMoney(AddMoneyRequest{}, &sale, 0, false); }, 0},
      {"CheckYZM", [&] { return CheckYZM(1, "1234", message); }, -1},
      {"CheckNet", [] { return CheckNet(); }, 4},
      {"Login", [&] { return Login(LoginRequest{}, &login); }, 4},
      {"GetManRegInfo", [&] { return GetManRegInfo(&reg); }, 4},
      {"GetYYS", [&] { return GetYYS(0, &query); }, 4},
      {"GetCZRecord", [&] { return GetCZRecord(0, 1, "", &query, true, false); }, 4},
      {"GetJFRecordNum", [&] { return GetJFRecordNum(0, "", &count, 156, true); }, 4},
      {"GetCZRecordNum", [&] { return GetCZRecordNum(0, "", &count, true); }, 4},
      {"GetJFXM", [&] { return GetJFXM(&query); }, 4},
      {"GetCardType", [&] { return GetCardType(&query); }, 4},
      {"GetCity", [&] { return GetCity(&query); }, 4},
      {"GetYYSTC", [&] { return GetYYSTC(&query); }, 4},
      {"GetFXSRecord", [&] { return GetFXSRecord(&query); }, 4},
      {"OpenAndExec", [&] { return OpenAndExec(&query, 177, "select 1"); }, 4},
      {"AddMQF", [&] { return AddMQF(AddMQFRequest{}, &reply, 6); }, 4},
      {"AddPhoneMoneyCard", [&] { return AddPhoneMoneyCard(AddPhoneMoneyCardRequest{}, &reply); }, 4},
      {"AddPhoneNum", [&] { return AddPhoneNum(AddPhoneNumRequest{}, &reply); }, 4},
      {"FXMoney", [&] { return FXMoney(FXMoneyRequest{}, &reply, 1); }, 4},
      {"AddLeaveMes", [&] { return AddLeaveMes(AddLeaveMesRequest{}, &reply); }, 4},
      {"AddFXS", [&] { return AddFXS(AddFXSRequest{}, &reply); }, 4},
      {"FXSAddMoney", [&] { return FXSAddMoney(FXSAddMoneyRequest{}, &reply); }, 4},
      {"UpdateFXS", [&] { return UpdateFXS(UpdateFXSRequest{}, &reply); }, 4},
      {"GetYYSID", [&] { return GetYYSID(GetYYSIDRequest{}, &reply); }, 4},
      {"MangSendInfo", [] { return MangSendInfo(MangSendInfoRequest{}); }, 4},
      {"AddMesInfo", [] { return AddMesInfo(AddMesInfoRequest{}); }, 4},
      {"EditPw", [] { return EditPw(EditPwRequest{}); }, 4},
      {"GetZHYE", [] { return GetZHYE(); }, 4},
      {"GetJFInfo", [&] { return GetJFInfo(1, &info); }, 4},
      {"GetGGInfo", [&] { return GetGGInfo(&gg); }, 4},
      {"GetGGInfoFromDB", [&] { return GetGGInfoFromDB(&ggOut); }, 4},
      {"GetJFConfigInfo", [&] { return GetJFConfigInfo(&config); }, 4},
      {"GetMesInfo", [&] { return GetMesInfo(&mes); }, 4},
      {"GetCusInfo", [&] { return GetCusInfo(&cus, 188, true, nullptr); }, 4},
      {"GetCusInfoByNGBOSS", [&] { return GetCusInfoByNGBOSS(&cus, &boss, nullptr); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.result);
  }
  EXPECT_EQ(BytesOf(sale), std::string(425, '\xAB'));
  EXPECT_STREQ(message, "kept");
  EXPECT_EQ(mes.accountId, 0);
  // Without a session, connecting is refused while disconnecting and closing still report true;
  // GetViso is expected to give 7.
  EXPECT_FALSE(ConnectToServer());
  EXPECT_TRUE(DisConnectFromServer());
  EXPECT_EQ(GetTcpCliState(), 0);
  EXPECT_EQ(GetViso(), 7);
  EXPECT_TRUE(CloseAPI(false));
}

TEST(InitAPIFailure, UnreachableServerGivesFalseAndALaterCallCanSucceed) {
  int port = 0;
  {
    // The server is destroyed at the end of the block, so its port is known but nothing accepts on
    // it.
    ScriptedServer gone;
    port = gone.port();
  }  // nothing listens there any more
  EXPECT_FALSE(InitAPI("127.0.0.1", port, 1, port));
  ScriptedServer server;
  EXPECT_TRUE(InitAPI("127.0.0.1", server.port(), 1, server.port()));  // the later-call path
  EXPECT_TRUE(CloseAPI(true));
}

using SessionLife = TessinSession;

// After a login, a second InitAPI against a new server must open exactly one connection. The
// customer and message connections open lazily on first use, and the logged-in account is not
// carried over.
TEST_F(SessionLife, ASecondInitAPIConnectsOnlyTheMainConnection) {
  logIn();
  // Every request to this server is answered with a status of 0 followed by 424 zero bytes.
  ScriptedServer next([](const Request&) { return Frame(I32(0) + Bytes(424).str()); });
  ASSERT_TRUE(InitAPI("127.0.0.1", next.port(), kTimeoutSeconds, next.port()));
  ASSERT_TRUE(next.waitForConnections(1));
  // Give a wrongly made second connection the time to show up.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(next.connections(), 1);

  // The account is forgotten: the next look-up carries 0.
  GetCusInfoRequest cus{};
  EXPECT_EQ(GetCusInfo(&cus, 188, true, nullptr), 0);
  EXPECT_EQ(next.connections(), 2);  // the customer connection, on first use
  // The whole 424-byte request body must be zero, account field included.
  EXPECT_EQ(next.requests().back().body, Bytes(424).str());
  GetMesInfoReply mes{};
  EXPECT_EQ(GetMesInfo(&mes), 0);
  EXPECT_EQ(next.connections(), 3);  // the message connection, on first use
}

// Two ways of closing keep the session usable, each costing one new connection on the next call:
// DisConnectFromServer and CloseAPI(false). CloseAPI(true) instead makes calls return 4 and
// ConnectToServer return false.
TEST_F(SessionLife, DisconnectedConnectionsReconnectOnTheirNextUse) {
  // Code 155 is served with a bare status of 0, which each EditPw here must take as success.
  serve(155, Frame(I32(0)));
  const int start = server_->connections();
  EXPECT_TRUE(DisConnectFromServer());
  EXPECT_EQ(EditPw(EditPwRequest{}), 0);
  EXPECT_EQ(server_->connections(), start + 1);

  EXPECT_TRUE(CloseAPI(false));  // closed, not freed
  EXPECT_EQ(EditPw(EditPwRequest{}), 0);
  EXPECT_EQ(server_->connections(), start + 2);
  EXPECT_TRUE(ConnectToServer());
  EXPECT_EQ(server_->connections(), start + 2);  // already connected

  EXPECT_TRUE(CloseAPI(true));  // freed: nothing until the next InitAPI
  EXPECT_EQ(EditPw(EditPwRequest{}), 4);
  EXPECT_FALSE(ConnectToServer());
}

// A caller-supplied TcpClient made for port 1 with a 500 ms time-out must be pointed at the
// server's port and given the session time-out before use. The reply text placed at offset 128
// must come back as "Li".
TEST_F(SessionLife, ACallersConnectionIsPointedAtTheCustomerEndpoint) {
  logIn();
  serve(188, Frame(I32(0) + Bytes(424).text(128, "Li").str()));
  TcpClient own("127.0.0.1", 1, 500);  // elsewhere: port 1
  GetCusInfoRequest cus{};
  EXPECT_EQ(GetCusInfo(&cus, 188, true, &own), 0);
  EXPECT_EQ(GetRaw(cus.detail1), "Li");
  EXPECT_EQ(own.Port(), server_->port());
  // The session time-out is given in seconds and the client's in milliseconds, hence the factor of
  // 1000.
  EXPECT_EQ(own.ReadTimeout(), kTimeoutSeconds * 1000);
}

}  // namespace
}  // namespace marlo::test
