// Peers that try to take the server down without logging in: silent sockets
// by the hundred, a frame dribbled byte by byte, a peer that asks and never
// reads. Each is dropped at its limit while real counters go on being served;
// at a cap, connections not logged in give way to new ones.
#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "brevik/frame.h"
#include "common/password_digest.h"
#include "raw_client.h"
#include "topupd_fixture.h"

namespace marlo::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

class HostilePeers : public TopupdTest {
 protected:
  // Logs in and sells one top-up through the library; how long it took.
  Clock::duration logInAndSell(const std::string& number) {
    const auto start = Clock::now();
    EXPECT_TRUE(Connect(*server_));
    EXPECT_EQ(LogIn("8001").result, 0);
    AddMoneyReply reply{};
    EXPECT_EQ(AddMoney(TopUpRequest("8001", number, 1000), &reply, 0, false), 0);
    EXPECT_EQ(+reply.status, 0);
    return Clock::now() - start;
  }


  // 600 silent sockets from the addresses in turn, while a counter of
  // 127.0.0.1 logged in beforehand goes on being served on its own socket;
  // then a counter logs in anew through the library and sells within 5 s.
  // The silent sockets left open.
  std::vector<std::unique_ptr<RawClient>> crowdOut(const std::vector<std::string>& from) {
    // Both ends hold a descriptor per socket: take what the system allows.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
      files.rlim_cur = files.rlim_max;
      setrlimit(RLIMIT_NOFILE, &files);
    }
    EXPECT_LT(logInAndSell("13900000071"), seconds(5));
    RawClient counter(server_->mainPort());
    const ClientId counterId = RandomClientId();
    EXPECT_TRUE(RawLogIn(counter, counterId));
    const auto stillServed = [&] {
      return counter.sendRequest(counterId, 301, {}) && counter.readReply().has_value();
    };
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 600; ++i) {
      silent.push_back(std::make_unique<RawClient>(server_->mainPort(), from[i % from.size()].c_str()));
      EXPECT_TRUE(silent.back()->connected()) << i;
      if (i % 100 == 99) {
        EXPECT_TRUE(stillServed()) << "after " << i + 1 << " silent sockets";
      }
    }
    EXPECT_LT(logInAndSell("13900000072"), seconds(5));
    EXPECT_TRUE(stillServed());
    EXPECT_FALSE(counter.closedByPeer(milliseconds(100)));
    // The oldest gave way; the newest are held until their idle limit.
    EXPECT_TRUE(silent.front()->closedByPeer(seconds(2)));
    EXPECT_FALSE(silent.back()->closedByPeer(milliseconds(100)));
    return silent;
  }

  // How many lines of the log say that connections of address gave way.
  size_t evictionLines(const std::string& address) {
    const std::string log = server_->log();
    const std::regex line("peer address " + std::regex_replace(address, std::regex("\\."), "\\.") +
                          ": [0-9]+ connections? not logged in closed to make room");
    return static_cast<size_t>(std::distance(std::sregex_iterator(log.begin(), log.end(), line), std::sregex_iterator()));
  }
};

TEST_F(HostilePeers, SilentSocketsFromTheCountersOwnAddressGiveWayToIt) {
  start({"--insecure-plaintext"});
  const auto silent = crowdOut({"127.0.0.1"});
  EXPECT_EQ(evictionLines("127.0.0.1"), 1u) << "one line a minute, not one per socket";
  EXPECT_NE(server_->log().find("(address at its cap;"), std::string::npos);
}

TEST_F(HostilePeers, SilentSocketsOfManyAddressesGiveWayAtTheServersCap) {
  start({"--insecure-plaintext", "--max-connections", "300"});
  std::vector<std::string> from;
  for (int i = 2; i <= 13; ++i) from.push_back("127.0.0." + std::to_string(i));
  const auto silent = crowdOut(from);
  for (const std::string& address : from) EXPECT_EQ(evictionLines(address), 1u) << address;
  EXPECT_NE(server_->log().find("(server at its cap;"), std::string::npos);
}

TEST_F(HostilePeers, SilentSocketsNeitherLockCountersOutNorStay) {
  start({"--login-idle-s", "2", "--insecure-plaintext"});
  // 600 sockets that never say a word, from twelve addresses.
  std::vector<std::unique_ptr<RawClient>> silent;
  for (int i = 0; i < 600; ++i) {
    const std::string from = "127.0.0." + std::to_string(2 + i / 50);
    silent.push_back(std::make_unique<RawClient>(server_->mainPort(), from.c_str()));
    ASSERT_TRUE(silent.back()->connected()) << i;
  }
  EXPECT_LT(logInAndSell("13900000071"), seconds(5));

  // Requests that are refused for want of a login do not keep a socket open.
  RawClient chatty(server_->mainPort(), "127.0.0.21");
  const ClientId stranger = RandomClientId();
  const auto begun = Clock::now();
  bool closed = false;
  while (!closed && Clock::now() - begun < seconds(6)) {
    chatty.sendRequest(stranger, 4242, {});
    chatty.sendRequest(stranger, 301, {});
    closed = chatty.closedByPeer(milliseconds(300));
    if (!closed) chatty.readReply(milliseconds(100)), chatty.readReply(milliseconds(100));
  }
  EXPECT_TRUE(closed) << "refused requests kept the connection open";
  EXPECT_TRUE(silent.front()->closedByPeer(seconds(3)));
  EXPECT_TRUE(silent.back()->closedByPeer(seconds(3)));
  EXPECT_TRUE(server_->waitForLog(std::regex("connection closed: connected but sent nothing")));
  // The logged-in counter is not held to the short limit.
  std::this_thread::sleep_for(seconds(1));
  EXPECT_EQ(CheckNet(), 0);
}

TEST_F(HostilePeers, DribbledFrameIsDroppedAtItsDeadline) {
  start({"--frame-timeout-ms", "1000", "--insecure-plaintext"});
  RawClient dribbler(server_->mainPort());
  std::vector<uint8_t> code(4, 0);
  const std::vector<uint8_t> frame = BuildFrame(RandomClientId(), code);
  const auto begun = Clock::now();
  // A byte every 100 ms: the whole frame would take over 3 s.
  for (uint8_t byte : frame) {
    if (dribbler.closedByPeer(milliseconds(100))) break;
    dribbler.sendBytes({byte});
  }
  EXPECT_TRUE(dribbler.closedByPeer(seconds(1)));
  EXPECT_LT(Clock::now() - begun, milliseconds(2500));
  EXPECT_TRUE(server_->waitForLog(std::regex("connection closed: frame not completed in time")));
}

TEST_F(HostilePeers, PeerThatNeverReadsIsDroppedWhileOthersAreServed) {
  start({"--send-timeout-ms", "1000", "--insecure-plaintext"});
  const std::string folder = server_->folder() + "/updates";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/big.bin") << std::string(4 * 1024 * 1024, 'x');

  // Ten requests for 4 MB each, sent at once and never read.
  RawClient hog(server_->updatePort());
  UpdateFileRequest request{};
  request.one = 1;
  SetRaw(request.fileName, "big.bin");
  const std::string name(request.fileName, sizeof request.fileName);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(hog.sendRequest(RandomClientId(), 1, name));

  EXPECT_LT(logInAndSell("13900000072"), seconds(5));
  EXPECT_TRUE(server_->waitForLog(std::regex("connection closed: reply not taken in time")));
  EXPECT_EQ(CheckNet(), 0);
}

}  // namespace
}  // namespace marlo::test
