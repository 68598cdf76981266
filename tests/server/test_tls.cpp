// The encrypted transport against the real server: the library logs in and
// sells over TLS; certificates it must not trust are refused with their
// reason; a peer that does not speak TLS is dropped at once; a client id is
// not served from a second address while the first is connected; frames
// larger than a TLS record, and sent in pieces, arrive whole both ways.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "brevik/frame.h"
#include "brevik/tcp_client.h"
#include "raw_client.h"
#include "tls_certificates.h"
#include "topupd_fixture.h"

namespace marlo::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

class Tls : public TopupdTest {};

TEST_F(Tls, LibraryLogsInAndSellsOverTls) {
  start();
  EXPECT_EQ(GetTlsFailure(), 0);
  ASSERT_EQ(LogIn("8001").result, 0);
  AddMoneyReply reply{};
  EXPECT_EQ(AddMoney(TopUpRequest("8001", "13900000081", 1000), &reply, 0, false), 0);
  EXPECT_EQ(+reply.status, 0);
  EXPECT_EQ(db_->integer("SELECT COUNT(*) FROM tJFRecord WHERE AddTelNum = '13900000081'"), 1);
  // The message connection too (its own port).
  GetMesInfoReply message{};
  EXPECT_EQ(GetMesInfo(&message), 0);
}

TEST_F(Tls, RequestInPiecesAndReplyOfMegabytesToASlowReaderArriveWhole) {
  start();
  TopupdProcess& server = *server_;
  const std::string folder = server.folder() + "/updates";
  std::filesystem::create_directories(folder);
  std::string content(5 * 1024 * 1024, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
  std::ofstream(folder + "/big.bin", std::ios::binary) << content;

  TcpClient client("127.0.0.1", server.updatePort(), 10000);
  ASSERT_TRUE(client.Connect(5000)) << client.LastError();
  UpdateFileRequest request{};
  request.one = 1;
  SetRaw(request.fileName, "big.bin");
  const auto* record = reinterpret_cast<const uint8_t*>(&request);
  const std::vector<uint8_t> frame = BuildFrame(RandomClientId(), {record, sizeof request});
  // Three records, apart: the server reads the frame across them.
  const size_t third = frame.size() / 3;
  for (size_t at = 0; at < frame.size(); at += third) {
    ASSERT_TRUE(client.WriteAll({frame.data() + at, std::min(third, frame.size() - at)}));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // A reader that comes late: the server's sending waits for room in between.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<uint8_t> header(kFrameHeaderSize);
  ASSERT_TRUE(client.ReadExact(header.data(), header.size())) << client.LastError();
  uint32_t length = 0;
  std::memcpy(&length, header.data() + 24, sizeof length);
  ASSERT_EQ(length, 4 + 8 + content.size());
  std::string payload(length, '\0');
  ASSERT_TRUE(client.ReadExact(reinterpret_cast<uint8_t*>(payload.data()), length)) << client.LastError();
  int32_t status = -1;
  std::memcpy(&status, payload.data(), 4);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(payload.compare(12, std::string::npos, content) == 0) << "the file's bytes, in order";
}

TEST(TlsRefusals, CertificatesTheClientMustNotTrust) {
  struct Case {
    CertificateKind kind;
    int32_t failure;
    const char* reason;
  };
  const Case cases[] = {
      {CertificateKind::UnknownCa, 1, "unable to get local issuer certificate"},
      {CertificateKind::Expired, 2, "certificate has expired"},
      {CertificateKind::OtherHost, 3, "IP address mismatch"},
  };
  for (const Case& c : cases) {
    const CertificateFiles& files = TestCertificates(c.kind);
    TopupdProcess server({"--tls-cert", files.certificate, "--tls-key", files.key});
    ASSERT_TRUE(server.running());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Connect(server)) << c.reason;
    EXPECT_EQ(GetTlsFailure(), c.failure) << c.reason;
    EXPECT_FALSE(Connect(server)) << "a second try fails the same way";
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_EQ(said.find(c.reason), said.rfind(c.reason)) << "the reason is logged once:\n" << said;
    EXPECT_TRUE(server.waitForLog(std::regex("TLS handshake failed")));
    CloseAPI(true);
  }
}

TEST_F(Tls, CaFileThatCannotBeReadIsAFailureOfItsOwn) {
  start();
  CloseAPI(true);
  SetTransportSecurity("/nonexistent/ca.pem", false);
  EXPECT_FALSE(InitAPI("127.0.0.1", server_->mainPort(), 5, server_->messagePort()));
  EXPECT_EQ(GetTlsFailure(), 5);
  UseTestTransport(false);
}

TEST_F(Tls, PlaintextPeerIsDroppedAtOnce) {
  start();
  RawClient plain(server_->mainPort());
  ASSERT_TRUE(plain.connected());
  const auto begun = Clock::now();
  plain.sendRequest(RandomClientId(), 301, {});
  EXPECT_TRUE(plain.closedByPeer(seconds(5)));
  EXPECT_LT(Clock::now() - begun, milliseconds(1000));
  EXPECT_FALSE(plain.readReply(milliseconds(100)));
  EXPECT_TRUE(server_->waitForLog(std::regex("TLS handshake failed")));
}

TEST_F(Tls, ClientIdIsRefusedFromASecondAddressWhileTheFirstIsConnected) {
  start({"--insecure-plaintext"});
  const ClientId id = RandomClientId();
  auto first = std::make_unique<RawClient>(server_->mainPort(), "127.0.0.1");
  ASSERT_TRUE(first->sendRequest(id, 301, {}));
  ASSERT_TRUE(first->readReply());

  RawClient second(server_->mainPort(), "127.0.0.2");
  ASSERT_TRUE(second.sendRequest(id, 301, {}));
  EXPECT_TRUE(second.closedByPeer(seconds(2)));
  EXPECT_TRUE(server_->waitForLog(std::regex("refused: client id in use from 127\\.0\\.0\\.1")));

  // The same address may open more; once it has none left, another may take the id.
  auto sameAddress = std::make_unique<RawClient>(server_->mainPort(), "127.0.0.1");
  ASSERT_TRUE(sameAddress->sendRequest(id, 301, {}));
  EXPECT_TRUE(sameAddress->readReply());
  first.reset();
  sameAddress.reset();
  bool served = false;
  for (int attempt = 0; attempt < 20 && !served; ++attempt) {
    RawClient later(server_->mainPort(), "127.0.0.2");
    served = later.sendRequest(id, 301, {}) && later.readReply(milliseconds(500)).has_value();
  }
  EXPECT_TRUE(served);
}

}  // namespace
}  // namespace marlo::test
