/*
 * These tests check the frame codec against a header assembled by hand: four magic bytes, a
 * version byte, three flag bytes, the 16-byte client id and a little-endian 32-bit payload length,
 * 28 bytes before the payload. ParseFrame is given whole, partial and malformed buffers and must
 * report Complete, Incomplete with the size to wait for, or Error with a message naming the fault.
 * BuildFrame must refuse payloads over kMaxFramePayload. ProcessClientId must be one non-zero id
 * shared by all threads of a process, and a forked child must draw a new one.
 */
#include "brevik/frame.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace marlo {
namespace {

const ClientId kId = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> Header(const std::string& magic, uint8_t version, uint32_t length) {
  std::vector<uint8_t> h = Bytes(magic);
  h.push_back(version);
  h.insert(h.end(), 3, 0);
  h.insert(h.end(), kId.begin(), kId.end());
  // The length goes low byte first, so 7 becomes 07 00 00 00.
  for (int i = 0; i < 4; ++i) h.push_back(static_cast<uint8_t>(length >> (8 * i)));
  return h;
}

TEST(Frame, BuildWritesTheHeaderLayout) {
  // The explicit length keeps the embedded zero bytes; the first four bytes are 150 in
  // little-endian.
  const std::vector<uint8_t> payload = Bytes(std::string("\x96\0\0\0xyz", 7));
  std::vector<uint8_t> expected = Header("BRV1", 1, 7);
  expected.insert(expected.end(), payload.begin(), payload.end());
  EXPECT_EQ(BuildFrame(kId, payload), expected);
  EXPECT_EQ(BuildFrame(kId, {}), Header("BRV1", 1, 0));
}

TEST(Frame, ParsesConsecutiveFramesOfOneBuffer) {
  std::vector<uint8_t> buf = BuildFrame(kId, Bytes("first"));
  const std::vector<uint8_t> empty = BuildFrame(kId, {});
  const std::vector<uint8_t> third = BuildFrame(kId, Bytes("3"));
  buf.insert(buf.end(), empty.begin(), empty.end());
  buf.insert(buf.end(), third.begin(), third.end());
  buf.push_back('B');  // the start of a fourth

  std::vector<std::string> payloads;
  std::span<const uint8_t> rest = buf;
  // Each parse starts where the last frame ended, moving on by its frameSize; the loop stops at
  // the lone trailing byte.
  for (FrameParse r; (r = ParseFrame(rest)).status == FrameStatus::Complete;) {
    EXPECT_EQ(r.clientId, kId);
    payloads.emplace_back(r.payload.begin(), r.payload.end());
    rest = rest.subspan(r.frameSize);
  }
  EXPECT_EQ(payloads, (std::vector<std::string>{"first", "", "3"}));
  EXPECT_EQ(rest.size(), 1u);
  EXPECT_EQ(ParseFrame(rest).status, FrameStatus::Incomplete);
}

TEST(Frame, EveryShortPrefixIsIncomplete) {
  const std::vector<uint8_t> frame = BuildFrame(kId, Bytes("payload"));
  for (size_t n = 0; n < frame.size(); ++n) {
    const FrameParse r = ParseFrame(std::span(frame).first(n));
    // Prefixes of every length, from 0 bytes up to one short of the frame, are tried.
    EXPECT_EQ(r.status, FrameStatus::Incomplete) << n << " bytes: " << r.error;
    // Once the header is in, the caller knows how much to wait for.
    EXPECT_EQ(r.frameSize, n >= kFrameHeaderSize ? frame.size() : 0u) << n;
  }
  const FrameParse whole = ParseFrame(frame);
  EXPECT_EQ(whole.status, FrameStatus::Complete);
  EXPECT_EQ(whole.frameSize, frame.size());
}

// Each case must fail with a message containing its keyword. The version is judged as soon as its
// byte arrives, before the rest of the header.
TEST(Frame, RefusesWrongMagicVersionOrLength) {
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    std::string errorPart;
  } cases[] = {
      {"first byte wrong", Bytes("G"), "magic"},
      {"http request", Bytes("GET / HTTP/1.1\r\nHost: x\r\n\r\n12345"), "magic"},
      {"last magic byte wrong", Bytes("BRV2"), "magic"},
      {"version 0", Header("BRV1", 0, 0), "version 0"},
      {"version 2, header cut", Bytes("BRV1\x02"), "version 2"},
      {"one byte over the limit", Header("BRV1", 1, kMaxFramePayload + 1), "over the limit"},
      {"length 0xFFFFFFFF", Header("BRV1", 1, 0xFFFFFFFFu), "over the limit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameParse r = ParseFrame(c.bytes);
    EXPECT_EQ(r.status, FrameStatus::Error);
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
  }
}

TEST(Frame, LimitItselfIsAcceptedAndFlagsAreNotChecked) {
  // A header announcing exactly the limit is not an error; it waits for the header plus the full
  // payload.
  const FrameParse atLimit = ParseFrame(Header("BRV1", 1, kMaxFramePayload));
  EXPECT_EQ(atLimit.status, FrameStatus::Incomplete);
  EXPECT_EQ(atLimit.frameSize, kFrameHeaderSize + kMaxFramePayload);

  std::vector<uint8_t> withFlags = BuildFrame(kId, Bytes("x"));
  // Bytes 5 and 7 lie among the three flag bytes after the version, which parsing ignores.
  withFlags[5] = 0x80;
  withFlags[7] = 0x01;
  EXPECT_EQ(ParseFrame(withFlags).status, FrameStatus::Complete);
}

TEST(Frame, BuildRefusesAPayloadOverTheLimit) {
  const std::vector<uint8_t> big(kMaxFramePayload + 1, 'x');
  // An oversized payload is refused with an empty result, while a payload exactly at the limit is
  // built.
  EXPECT_TRUE(BuildFrame(kId, big).empty());
  EXPECT_EQ(BuildFrame(kId, std::span(big).first(kMaxFramePayload)).size(), kFrameHeaderSize + kMaxFramePayload);
}

TEST(ClientIdTest, OneIdForTheWholeProcess) {
  const ClientId mine = ProcessClientId();
  EXPECT_NE(mine, ClientId{});
  std::vector<ClientId> seen(4);
  std::vector<std::thread> threads;
  // Four threads ask at the same time and must all get the same id.
  for (auto& s : seen) threads.emplace_back([&s] { s = ProcessClientId(); });
  for (auto& t : threads) t.join();
  for (const auto& s : seen) EXPECT_EQ(s, mine);
}

// A child made by fork is another client: sharing its parent's id would bind
// the parent's login to whichever of the two logged in last.
TEST(ClientIdTest, AForkedChildDrawsItsOwn) {
  const ClientId parent = ProcessClientId();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const ClientId child = ProcessClientId();
    const bool same = ProcessClientId() == child;
    // The parent checks the byte count on its read, so the result of this write is not checked.
    [[maybe_unused]] const ssize_t w = ::write(fds[1], child.data(), child.size());
    // _exit skips atexit handlers and stdio flushing inherited from the parent. The exit status
    // reports whether two calls in the child agreed.
    _exit(same ? 0 : 1);
  }
  ClientId child{};
  ASSERT_EQ(::read(fds[0], child.data(), child.size()), static_cast<ssize_t>(child.size()));
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(fds[0]);
  ::close(fds[1]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's id stays its own";
  EXPECT_NE(child, parent);
  // The child's draw must leave the parent's own id unchanged.
  EXPECT_EQ(ProcessClientId(), parent);
}

}  // namespace
}  // namespace marlo
