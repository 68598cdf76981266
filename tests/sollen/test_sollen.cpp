/*
 * Tests the up/down transfer against a loopback server that answers one frame per connection with
 * what a test script returns. Each test makes a transfer with Make, connects its own TcpClient to
 * the server's port, sends a request stream with SendStream and reads the reply with
 * ReceiveStream, then releases the transfer. The checks cover the payload that goes out, how the
 * reply stream is replaced, the notify handler's calls, rejected reply frames, a cleared handler,
 * interface queries and the reference count.
 */
#include "sollen/up_down_net_tran.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "brevik/frame.h"
#include "brevik/tls_settings.h"
#include "loopback_listener.h"
#include "loopback_socket.h"

namespace marlo {
namespace {

// A loopback server that reads a frame on each connection and answers with
// what the script returns for its payload (raw bytes, so broken frames can be
// sent), then closes the connection.
class OneShotServer {
 public:
  using Script = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& payload)>;
  // Bare frames: the transfer under test speaks them in clear.
  explicit OneShotServer(Script script)
      : script_(std::move(script)), listener_([this](int fd, int) { serve(fd); }) {
    SetTlsSettings({"", true});
  }
  int port() const { return listener_.port(); }

 private:
  void serve(int fd) {
    std::vector<uint8_t> frame;
    // If the frame cannot be read or does not parse, nothing is written, and the listener then
    // shuts the socket down, so the client sees only the close.
    if (!testsupport::ReadFrameBytes(fd, frame)) return;
    const FrameParse p = ParseFrame(frame);
    if (p.status != FrameStatus::Complete) return;
    const auto reply = script_({p.payload.begin(), p.payload.end()});
    testsupport::WriteAll(fd, reply.data(), reply.size());
  }

  Script script_;
  testsupport::LoopbackListener listener_;  // last: its threads use script_
};

struct Notes {
  std::vector<std::pair<int, std::string>> seen;
  // This is a plain function because the handler is a function pointer with a context; self is the
  // Notes object registered with it.
  static void Record(void* self, int32_t kind, const char* text) {
    static_cast<Notes*>(self)->seen.emplace_back(kind, text);
  }
};

IUpDownNetTran* Make() {
  IUpDownNetTran* t = nullptr;
  // A non-zero status shows up as a test failure, and t then stays null.
  EXPECT_EQ(GeTUpDownNetTran(&t, "127.0.0.1", 1234, 1), 0);
  return t;
}

TEST(Sollen, RequestGoesOutAsOneFrameAndTheReplyComesBack) {
  std::vector<uint8_t> got;
  OneShotServer server([&](const std::vector<uint8_t>& payload) {
    got = payload;
    // The reply payload is four zero bytes followed by "ok", 6 bytes in all. The test expects
    // exactly that size and a note whose text contains "6".
    const std::vector<uint8_t> answer = {0, 0, 0, 0, 'o', 'k'};
    return BuildFrame(ProcessClientId(), answer);
  });
  IUpDownNetTran* t = Make();
  Notes notes;
  t->SetNotifyHandler(&Notes::Record, &notes);
  TcpClient c("127.0.0.1", server.port(), 5000);
  ASSERT_TRUE(c.Connect(5000));

  MemoryStream request;
  request.WriteValue(int32_t{1});
  request.Write("UpdateTime.ini", 14);  // position at the end: sent from byte 0 anyway
  ASSERT_TRUE(t->SendStream(request, c));
  MemoryStream reply;
  // "old" is written first to show that the reply replaces the stream: the size comes out as 6,
  // not 3 + 6 = 9, and the position is back at 0.
  reply.Write("old", 3);
  ASSERT_TRUE(t->ReceiveStream(reply, c));
  // The first 4 bytes of the payload are the int32 1 the request begins with.
  EXPECT_EQ(std::string(got.begin() + 4, got.end()), "UpdateTime.ini");
  EXPECT_EQ(reply.Size(), 6u);
  EXPECT_EQ(reply.Position(), 0u);
  // A successful receive gives exactly one note, of kind 0.
  ASSERT_EQ(notes.seen.size(), 1u);
  EXPECT_EQ(notes.seen[0].first, 0);
  EXPECT_NE(notes.seen[0].second.find("6"), std::string::npos);
  t->Release();
}

TEST(Sollen, BrokenOrMissingRepliesFail) {
  struct Case {
    const char* name;
    OneShotServer::Script script;
  } cases[] = {
      {"closed without reply", [](const std::vector<uint8_t>&) { return std::vector<uint8_t>{}; }},
      {"wrong magic", [](const std::vector<uint8_t>&) {
         auto f = BuildFrame(ProcessClientId(), std::vector<uint8_t>{1, 2});
         // Only the first byte is changed; the payload and the length stay intact.
         f[0] = 'X';
         return f;
       }},
      {"short frame", [](const std::vector<uint8_t>&) {
         auto f = BuildFrame(ProcessClientId(), std::vector<uint8_t>(100, 7));
         // The frame announces 100 payload bytes, but only 60 bytes in all are sent.
         f.resize(60);
         return f;
       }},
  };
  // Each case gets a fresh server. The send still succeeds because the server reads the request
  // before it answers badly, and the failed receive leaves the reply empty and raises no note.
  for (const Case& c : cases) {
    OneShotServer server(c.script);
    IUpDownNetTran* t = Make();
    Notes notes;
    t->SetNotifyHandler(&Notes::Record, &notes);
    TcpClient conn("127.0.0.1", server.port(), 2000);
    ASSERT_TRUE(conn.Connect(2000)) << c.name;
    MemoryStream request;
    request.WriteValue(int32_t{1});
    ASSERT_TRUE(t->SendStream(request, conn)) << c.name;
    MemoryStream reply;
    EXPECT_FALSE(t->ReceiveStream(reply, conn)) << c.name;
    EXPECT_EQ(reply.Size(), 0u) << c.name;
    EXPECT_TRUE(notes.seen.empty()) << c.name;
    t->Release();
  }
  // Nothing to send to.
  IUpDownNetTran* t = Make();
  // This client is never connected, so SendStream has nothing to write to.
  TcpClient nowhere("127.0.0.1", 1, 500);
  MemoryStream request;
  request.WriteValue(int32_t{1});
  EXPECT_FALSE(t->SendStream(request, nowhere));
  t->Release();
}

TEST(Sollen, ClearedHandlerIsNotCalledAndInterfacesAreCounted) {
  OneShotServer server([](const std::vector<uint8_t>&) {
    return BuildFrame(ProcessClientId(), std::vector<uint8_t>{0, 0, 0, 0});
  });
  IUpDownNetTran* t = Make();
  Notes notes;
  t->SetNotifyHandler(&Notes::Record, &notes);
  // A null handler clears the earlier one, so the successful exchange below records nothing.
  t->SetNotifyHandler(nullptr, nullptr);
  TcpClient c("127.0.0.1", server.port(), 5000);
  ASSERT_TRUE(c.Connect(5000));
  MemoryStream request, reply;
  request.WriteValue(int32_t{1});
  ASSERT_TRUE(t->SendStream(request, c));
  ASSERT_TRUE(t->ReceiveStream(reply, c));
  EXPECT_TRUE(notes.seen.empty());

  void* other = nullptr;
  EXPECT_EQ(t->QueryInterface(kIUpDownNetTranId, &other), kInterfaceOk);
  EXPECT_EQ(other, t);
  EXPECT_EQ(t->QueryInterface(kINetTranId, &other), kNoInterface);
  EXPECT_EQ(other, nullptr);
  // The successful query added a reference, so two Releases are needed: the count goes from 2 to 1
  // to 0.
  EXPECT_EQ(t->Release(), 1u);
  EXPECT_EQ(t->Release(), 0u);
  // With no place to store the result, the factory returns -1.
  EXPECT_EQ(GeTUpDownNetTran(nullptr, "127.0.0.1", 1234, 1), -1);
}

}  // namespace
}  // namespace marlo
