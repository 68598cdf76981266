/*
 * These tests exercise INetTran over a loopback TcpClient. SendStream frames the whole stream
 * under the process client id, and ReceiveStream reads one frame into the reply and rewinds it.
 * Failures leave a keyword in client.LastError. Scripted handlers echo, stay silent or send broken
 * bytes. The tests also cover TcpClient connect failures, reconnecting, peer close without
 * SIGPIPE, the wait hook, one transport shared by threads with their own clients, and reference
 * counting.
 */
#include "brevik/net_tran.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "brevik/frame.h"
#include "loopback_server.h"

namespace marlo {
namespace {

using test::LoopbackServer;

std::string Content(const MemoryStream& s) { return {s.Bytes().begin(), s.Bytes().end()}; }
// The id bytes as a string, to compare with the prefix that EchoHandler puts on each reply.
std::string IdText(const ClientId& id) { return {id.begin(), id.end()}; }

// Answers each request with the client id it carried followed by its payload;
// an empty request gets an empty reply.
void EchoHandler(int fd) {
  test::ReceivedFrame f;
  while (test::ReadFrame(fd, f)) {
    std::vector<uint8_t> reply;
    // An empty payload gets an empty reply frame, which the empty-exchange case relies on.
    if (!f.payload.empty()) {
      reply.assign(f.clientId.begin(), f.clientId.end());
      reply.insert(reply.end(), f.payload.begin(), f.payload.end());
    }
    test::SendBytes(fd, BuildFrame(f.clientId, reply));
  }
}

// Reads the request, then stays silent until the client goes away.
void SilentHandler(int fd) {
  test::ReceivedFrame f;
  test::ReadFrame(fd, f);
  test::WaitForPeerClose(fd);
}

// Obtains one transport instance and releases it once when the scope ends.
struct Transport {
  INetTran* t = nullptr;
  Transport() { EXPECT_EQ(GetNetTran(&t, 0, "127.0.0.1", 1234, 1), 0); }
  ~Transport() { t->Release(); }
  INetTran* operator->() { return t; }
};

// If sending fails, no receive is attempted.
bool Exchange(INetTran* t, TcpClient& c, const std::string& request, MemoryStream& reply) {
  MemoryStream req;
  req.Write(request.data(), request.size());
  return t->SendStream(req, c) && t->ReceiveStream(reply, c);
}

TEST(NetTran, RoundTripSendsTheWholeStreamAndRewindsTheReply) {
  LoopbackServer server(EchoHandler);
  TcpClient client("127.0.0.1", server.Port(), 5000);
  ASSERT_TRUE(client.Connect(5000)) << client.LastError();
  Transport t;

  MemoryStream request;
  request.WriteValue<int32_t>(150);
  request.Write("login", 5);
  // Sending from the end, the middle and the start must all send the same 9 bytes.
  for (size_t position : {request.Size(), size_t{2}, size_t{0}}) {  // the position does not matter
    request.Seek(position);
    MemoryStream reply;
    // The stale content must be replaced, not extended, by the received reply.
    reply.Write("stale", 5);
    ASSERT_TRUE(t->SendStream(request, client)) << client.LastError();
    ASSERT_TRUE(t->ReceiveStream(reply, client)) << client.LastError();
    EXPECT_EQ(Content(reply), IdText(ProcessClientId()) + std::string("\x96\0\0\0login", 9));
    EXPECT_EQ(reply.Position(), 0u);
  }

  MemoryStream empty;
  empty.Write("x", 1);
  ASSERT_TRUE(Exchange(t.t, client, "", empty));
  EXPECT_EQ(empty.Size(), 0u);  // an empty reply is a valid reply
}

TEST(NetTran, BrokenRepliesFailAndLeaveTheReplyEmpty) {
  const std::string header = [] {
    const std::vector<uint8_t> h = BuildFrame(ProcessClientId(), std::vector<uint8_t>(100, 'p'));
    return std::string(h.begin(), h.begin() + kFrameHeaderSize);
  }();
  std::string badVersion = header;
  badVersion[4] = 2;
  std::string overLimit = header;
  // Byte 27 is the top byte of the length field at bytes 24 to 27, so the announced length becomes
  // 0x01000000 plus 100.
  overLimit[27] = 0x01;  // 16 MiB + 100
  struct Case {
    std::string name, sent, errorPart;
    bool thenClose;  // otherwise the server keeps the connection open
  } cases[] = {
      {"closed without a reply", "", "closed", true},
      {"closed inside the header", header.substr(0, 10), "closed", true},
      {"closed inside the payload", header + std::string(10, 'p'), "closed", true},
      {"garbage", "HTTP/1.1 400 Bad Request\r\n\r\n", "magic", false},
      {"wrong version", badVersion, "version", false},
      {"length over the limit", overLimit, "over the limit", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server([&c](int fd) {
      test::ReceivedFrame f;
      test::ReadFrame(fd, f);
      test::SendBytes(fd, c.sent);
      // Keeping the connection open shows that the parse error, not a close, ended the read.
      if (!c.thenClose) test::WaitForPeerClose(fd);
    });
    TcpClient client("127.0.0.1", server.Port(), 5000);
    ASSERT_TRUE(client.Connect(5000)) << client.LastError();
    Transport t;
    MemoryStream reply;
    EXPECT_FALSE(Exchange(t.t, client, "request", reply));
    EXPECT_EQ(reply.Size(), 0u);
    EXPECT_NE(client.LastError().find(c.errorPart), std::string::npos) << client.LastError();
    client.Disconnect();
  }
}

TEST(NetTran, SilentServerTimesOutAndTheWaitHookRuns) {
  LoopbackServer server(SilentHandler);
  // A 100 ms read time-out ends the wait on the silent server quickly.
  TcpClient client("127.0.0.1", server.Port(), 100);
  int hookCalls = 0;
  client.SetWaitHook([&hookCalls] { ++hookCalls; });
  ASSERT_TRUE(client.Connect(5000)) << client.LastError();
  Transport t;
  MemoryStream reply;
  EXPECT_FALSE(Exchange(t.t, client, "request", reply));
  EXPECT_NE(client.LastError().find("timed out"), std::string::npos) << client.LastError();
  EXPECT_GT(hookCalls, 0);
}

TEST(NetTran, WaitHookRunsWhileASlowReplyIsAwaited) {
  LoopbackServer server([](int fd) {
    test::ReceivedFrame f;
    test::ReadFrame(fd, f);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    test::SendBytes(fd, BuildFrame(f.clientId, f.payload));
  });
  // The 60 ms delay on the server forces a wait long enough for the hook to run.
  TcpClient client("127.0.0.1", server.Port(), 0);  // no time-out: wait as long as it takes
  std::atomic<int> hookCalls = 0;
  const auto caller = std::this_thread::get_id();
  // The flag stays true only if every hook call ran on the thread that called Exchange.
  bool hookOnCallerThread = true;
  client.SetWaitHook([&] {
    ++hookCalls;
    hookOnCallerThread = hookOnCallerThread && std::this_thread::get_id() == caller;
  });
  ASSERT_TRUE(client.Connect(5000));
  Transport t;
  MemoryStream reply;
  ASSERT_TRUE(Exchange(t.t, client, "slow", reply)) << client.LastError();
  EXPECT_EQ(Content(reply), "slow");
  EXPECT_GT(hookCalls, 0);
  EXPECT_TRUE(hookOnCallerThread);
}

// Each failure must leave the client disconnected with its keyword in LastError, and a later write
// must fail too.
TEST(TcpClient, ConnectFailuresAreReported) {
  const test::ClosedPort closed;
  struct Case {
    std::string name, host;
    int port;
    std::string errorPart;
  } cases[] = {
      {"nobody listening", "127.0.0.1", closed.Port(), "refused"},
      {"port 0", "127.0.0.1", 0, "out of range"},
      {"port 70000", "127.0.0.1", 70000, "out of range"},
      {"no host", "", 1234, "no host"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TcpClient client(c.host, c.port, 1000);
    EXPECT_FALSE(client.Connect(2000));
    EXPECT_FALSE(client.Connected());
    EXPECT_NE(client.LastError().find(c.errorPart), std::string::npos) << client.LastError();
    const uint8_t byte = 0;
    EXPECT_FALSE(client.WriteAll(std::span(&byte, 1)));
  }
}

TEST(TcpClient, ReconnectsAfterDisconnect) {
  LoopbackServer server(EchoHandler);
  TcpClient client("localhost", server.Port(), 5000);  // a name, resolved at each connect
  Transport t;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(client.Connect(5000)) << client.LastError();
    EXPECT_TRUE(client.Connected());
    MemoryStream reply;
    ASSERT_TRUE(Exchange(t.t, client, "round" + std::to_string(round), reply)) << client.LastError();
    EXPECT_EQ(Content(reply), IdText(ProcessClientId()) + "round" + std::to_string(round));
    client.Disconnect();
    EXPECT_FALSE(client.Connected());
    MemoryStream none;
    // Without a reconnect the exchange fails, so the server accepts exactly two connections, one
    // per round.
    EXPECT_FALSE(Exchange(t.t, client, "after disconnect", none));
  }
  EXPECT_EQ(server.Accepted(), 2);
}

TEST(TcpClient, NoticesAPeerThatClosedAndNeverRaisesSigpipe) {
  LoopbackServer server([](int) {});  // closes at once
  TcpClient client("127.0.0.1", server.Port(), 1000);
  ASSERT_TRUE(client.Connect(5000));
  // Waits up to 5 s for the client to notice that the peer closed.
  for (int i = 0; i < 500 && client.Connected(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(client.Connected());
  // The first write may still be accepted locally; the reset fails a later one
  // with EPIPE, which must come back as false rather than kill the process.
  const std::vector<uint8_t> chunk(4096, 'x');
  bool failed = false;
  // Up to 500 writes, 10 ms apart, give the reset time to arrive.
  for (int i = 0; i < 500 && !failed; ++i) {
    failed = !client.WriteAll(chunk);
    if (!failed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(failed);
}

// Four threads make 200 exchanges each through one shared transport, each thread on its own
// client. A failure or a reply that does not match the request counts as wrong.
TEST(NetTran, OneInstanceServesSeveralThreadsOnTheirOwnConnections) {
  LoopbackServer server(EchoHandler);
  Transport t;
  constexpr int kThreads = 4, kExchanges = 200;
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int n = 0; n < kThreads; ++n)
    threads.emplace_back([&, n] {
      TcpClient client("127.0.0.1", server.Port(), 5000);
      if (!client.Connect(5000)) {
        // A failed connect counts every exchange as wrong, so the final comparison fails.
        wrong[n] = kExchanges;
        return;
      }
      for (int i = 0; i < kExchanges; ++i) {
        const std::string request = "thread " + std::to_string(n) + " request " + std::to_string(i);
        MemoryStream reply;
        if (!Exchange(t.t, client, request, reply) || Content(reply) != IdText(ProcessClientId()) + request)
          ++wrong[n];
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
}

TEST(NetTran, RefusesToFrameAnOversizedRequest) {
  LoopbackServer server(SilentHandler);
  TcpClient client("127.0.0.1", server.Port(), 1000);
  ASSERT_TRUE(client.Connect(5000));
  Transport t;
  MemoryStream request;
  // A stream one byte over the limit is refused before anything is sent. The silent server would
  // never answer anyway.
  request.SetSize(kMaxFramePayload + 1);
  EXPECT_FALSE(t->SendStream(request, client));
  EXPECT_NE(client.LastError().find("limit"), std::string::npos) << client.LastError();
}

TEST(NetTran, ReferenceCountingAndInterfaces) {
  INetTran* t = nullptr;
  ASSERT_EQ(GetNetTran(&t, 0, nullptr, 0, 0), 0);  // the extra arguments are not used
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(GetNetTran(nullptr, 0, "127.0.0.1", 1234, 1), -1);

  EXPECT_EQ(t->AddRef(), 2u);
  void* same = nullptr;
  // Each successful query adds a reference: after AddRef the count is 2, the two queries raise it
  // to 4, and the four releases bring it to 0.
  EXPECT_EQ(t->QueryInterface(kINetTranId, &same), kInterfaceOk);
  EXPECT_EQ(same, t);
  EXPECT_EQ(t->QueryInterface(kIUnknownId, &same), kInterfaceOk);
  void* other = &same;
  InterfaceId unknown = kINetTranId;
  // Flipping one bit gives an id the object does not know; the out pointer must then be set to
  // null.
  unknown[0] ^= 1;
  EXPECT_EQ(t->QueryInterface(unknown, &other), kNoInterface);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(t->QueryInterface(kINetTranId, nullptr), kNullPointer);
  t->Reserved();

  EXPECT_EQ(t->Release(), 3u);
  EXPECT_EQ(t->Release(), 2u);
  EXPECT_EQ(t->Release(), 1u);
  EXPECT_EQ(t->Release(), 0u);  // deleted here; the sanitizer builds check nothing leaks or is reused
}

}  // namespace
}  // namespace marlo
