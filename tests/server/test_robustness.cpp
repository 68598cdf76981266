// Bad input on the wire: malformed frames, unknown commands, short records,
// silence. Each gets an error or a closed connection and a log line, and the
// server goes on serving everyone else.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <regex>
#include <thread>

#include "brevik/frame.h"
#include "common/password_digest.h"
#include "raw_client.h"
#include "tessin_client.h"
#include "topupd_process.h"

namespace marlo::test {
namespace {

// Copies a record's object representation, padding included, so a request struct can be sent as a
// body.
std::string Bytes(const auto& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Reads the first 4 reply bytes as an int32 in host byte order. A shorter reply, an empty one
// included, gives -1, which no test expects as a status.
int32_t StatusOf(const std::string& reply) {
  int32_t status = -1;
  if (reply.size() >= sizeof status) std::memcpy(&status, reply.data(), sizeof status);
  return status;
}

class Robustness : public ::testing::Test {
 protected:
  // Each test gets its own plaintext server with the library logged in as 8001, so
  // expectOthersServed always has a live session to probe.
  void SetUp() override {
    server_ = std::make_unique<TopupdProcess>(std::vector<std::string>{"--insecure-plaintext"});
    ASSERT_TRUE(server_->running());
    ASSERT_TRUE(Connect(*server_));
    ASSERT_EQ(LogIn("8001").result, 0);
  }
  void TearDown() override {
    // The library is closed before the server is stopped. The server's log is printed only when
    // the test failed, and terminate() must return 0 for the test to pass.
    CloseAPI(true);
    if (HasFailure()) std::cerr << "topupd log:\n" << server_->log();
    EXPECT_EQ(server_->terminate(), 0);
  }
  // The library's session still works.
  void expectOthersServed() { EXPECT_EQ(CheckNet(), 0); }


  std::unique_ptr<TopupdProcess> server_;
};

TEST_F(Robustness, MalformedFramesCloseOnlyTheirConnection) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* logged;
  };
  // Starts from a well-formed frame and overwrites the 4 bytes at offset 24 with kMaxFramePayload
  // + 1. The real payload stays 4 bytes, so the server must reject the frame on the declared
  // length alone.
  std::vector<uint8_t> overLimit = BuildFrame(RandomClientId(), std::vector<uint8_t>{1, 0, 0, 0});
  const uint32_t huge = kMaxFramePayload + 1;
  std::memcpy(overLimit.data() + 24, &huge, sizeof huge);
  std::vector<uint8_t> badVersion = BuildFrame(RandomClientId(), std::vector<uint8_t>{1, 0, 0, 0});
  // Same frame as above with byte 4 of the header changed to 9.
  badVersion[4] = 9;
  const std::vector<Case> cases = {
      {"wrong magic", {'H', 'T', 'T', 'P', '/', '1', '.', '1', '\r', '\n'}, "malformed frame"},
      {"wrong version", badVersion, "malformed frame"},
      {"length over the limit", overLimit, "malformed frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new connection, because the server is expected to close it. After each
    // close, the library's own session is probed to show only that connection went.
    RawClient raw(server_->mainPort());
    ASSERT_TRUE(raw.connected());
    ASSERT_TRUE(raw.sendBytes(c.bytes));
    EXPECT_TRUE(raw.closedByPeer());
    expectOthersServed();
  }
  // All three cases log the same reason, so one check after the loop covers them.
  EXPECT_TRUE(server_->waitForLog(std::regex("connection closed: malformed frame")));
}

TEST_F(Robustness, UnknownCommandsAndShortRecordsAreAnsweredAndTheConnectionGoesOn) {
  RawClient raw(server_->mainPort());
  const ClientId client = RandomClientId();
  ASSERT_TRUE(RawLogIn(raw, client));

  // Unknown command: an empty reply.
  ASSERT_TRUE(raw.sendRequest(client, 4242, "abc"));
  auto reply = raw.readReply();
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->empty());

  // A request too short to hold a command code: an empty reply as well.
  ASSERT_TRUE(raw.sendBytes(BuildFrame(client, std::vector<uint8_t>{7, 0})));
  reply = raw.readReply();
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->empty());

  // A top-up record cut short: refused in the sale reply's form.
  ASSERT_TRUE(raw.sendRequest(client, 0, std::string(100, '\0')));
  reply = raw.readReply();
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->size(), sizeof(AddMoneyReply));
  EXPECT_EQ(StatusOf(*reply), 40);

  // A status-only command too long: refused with a status.
  ASSERT_TRUE(raw.sendRequest(client, 301, "extra"));
  reply = raw.readReply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(StatusOf(*reply), 40);

  // The same connection still serves.
  ASSERT_TRUE(raw.sendRequest(client, 301, ""));
  reply = raw.readReply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(StatusOf(*reply), 0);
  expectOthersServed();
  EXPECT_TRUE(server_->waitForLog(std::regex("code=4242 status=empty us=\\d+ unknown command")));
  EXPECT_TRUE(server_->waitForLog(std::regex("code=0 status=40 us=\\d+ body of 100 bytes, expected 424")));
}

TEST_F(Robustness, FramesSplitAnyhowOrSentTogetherAreReadWhole) {
  RawClient raw(server_->mainPort());
  const ClientId client = RandomClientId();
  ASSERT_TRUE(RawLogIn(raw, client));
  std::vector<uint8_t> code(4, 0);
  const int32_t checkNet = 301;
  std::memcpy(code.data(), &checkNet, 4);
  const std::vector<uint8_t> frame = BuildFrame(client, code);

  // Sending one byte per write with 1 ms pauses makes the server assemble the frame from many
  // partial reads.
  for (uint8_t byte : frame) {
    ASSERT_TRUE(raw.sendBytes({byte}));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  auto reply = raw.readReply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(StatusOf(*reply), 0);

  std::vector<uint8_t> two = frame;
  two.insert(two.end(), frame.begin(), frame.end());
  // Two frames in a single write must give two replies, each status 0, so the server must not drop
  // what follows a complete frame.
  ASSERT_TRUE(raw.sendBytes(two));
  for (int i = 0; i < 2; ++i) {
    reply = raw.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(StatusOf(*reply), 0);
  }
}

// With a short idle time-out: the silent connection is closed, while a
// half-sent frame and fresh clients do not hold anybody up.
TEST_F(Robustness, SilentClientIsClosedWhileOthersAreServed) {
  // A second server with a 1 s idle time-out, run beside the fixture's and stopped explicitly at
  // the end.
  TopupdProcess idle({"--idle-timeout-s", "1", "--insecure-plaintext"});
  ASSERT_TRUE(idle.running());
  RawClient silent(idle.mainPort());
  ASSERT_TRUE(silent.connected());
  RawClient halfFrame(idle.mainPort());
  // Six bytes, fewer than a frame header, that are never completed. The login that follows, made
  // while they wait, shows a half-sent frame does not stall other clients.
  ASSERT_TRUE(halfFrame.sendBytes({'B', 'R', 'V', '1', 1, 0}));
  {
    RawClient other(idle.mainPort());
    ASSERT_TRUE(RawLogIn(other, RandomClientId()));
  }
  // Allows up to 10 s for the 1 s time-out to close the silent connection.
  EXPECT_TRUE(silent.closedByPeer(std::chrono::seconds(10)));
  EXPECT_TRUE(idle.waitForLog(std::regex("connection closed: connected but sent nothing")));
  // A client that arrives after the close must still be able to log in.
  RawClient later(idle.mainPort());
  ASSERT_TRUE(RawLogIn(later, RandomClientId()));
  EXPECT_EQ(idle.terminate(), 0);
}

TEST_F(Robustness, UpdatePortAnswersBeforeAnyLogin) {
  // No login is made on this connection: the update port must answer a fresh client.
  RawClient raw(server_->updatePort());
  UpdateFileRequest request{};
  request.one = 1;
  SetRaw(request.fileName, "Marlo.exe");
  // The body is the record without its first 4 bytes, and 1 is passed as the code.
  const std::string body = Bytes(request).substr(4);
  ASSERT_TRUE(raw.sendRequest(RandomClientId(), 1, body));
  const auto reply = raw.readReply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(StatusOf(*reply), 1) << "nothing to fetch yet";
  EXPECT_GT(reply->size(), 4u) << "with a text saying why";
}

}  // namespace
}  // namespace marlo::test
