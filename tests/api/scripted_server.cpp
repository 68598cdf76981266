/*
 * Runs a loopback server for the tests. The listener calls serve on its own thread for each
 * accepted connection. serve reads one frame at a time, splits the payload into a 4-byte command
 * and a body, records the request under mutex_ and asks the current handler for a Reply. It writes
 * that reply as a good frame or as one of the broken answers, then either keeps reading or ends
 * the connection. Tests read the recorded requests, or the accept count, and poll them with
 * bounded waits; setHandler may swap the handler while connections are being served.
 */
#include "scripted_server.h"

#include <cstring>
#include <functional>
#include <span>

#include "brevik/frame.h"
#include "loopback_socket.h"
#include "tessin/tessin.h"

namespace marlo::test {
namespace {

using testsupport::WriteAll;

// Builds a frame with an empty payload and overwrites the 4 bytes at offset 24 with length, in
// host byte order, so the header announces a payload that is not sent.
std::vector<uint8_t> Header(uint32_t length) {
  std::vector<uint8_t> frame = BuildFrame(ClientId{}, {});
  std::memcpy(frame.data() + 24, &length, sizeof length);
  return frame;
}

// Polls done every 2 ms until it returns true or limit has passed; done is not checked again once
// the deadline is reached.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

}  // namespace

// The listener gets a lambda that captures this and runs serve for each connection it accepts.
ScriptedServer::ScriptedServer(Handler handler)
    : handler_(std::move(handler)),
      listener_([this](int fd, int connection) { serve(fd, connection); }, 64) {
  // It reads and writes bare frames: the library under test speaks them in clear.
  SetTransportSecurity(nullptr, true);
}

ScriptedServer::~ScriptedServer() = default;

// Only requests whose handler is copied after this point see the new handler; a call already
// running in the old one finishes with it.
void ScriptedServer::setHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

std::vector<Request> ScriptedServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Filters a snapshot taken by requests(), so the lock is not held while copying matches.
std::vector<Request> ScriptedServer::requests(int32_t command) const {
  std::vector<Request> out;
  for (auto& r : requests()) {
    if (r.command == command) out.push_back(r);
  }
  return out;
}

// n counts every request since construction, not since the call, so callers pass the current count
// plus what they expect.
bool ScriptedServer::waitForRequests(size_t n, std::chrono::milliseconds limit) const {
  return WaitUntil([&] { return requests().size() >= n; }, limit);
}

bool ScriptedServer::waitForConnections(int n, std::chrono::milliseconds limit) const {
  return WaitUntil([&] { return connections() >= n; }, limit);
}

// Returns when the answer ends the connection (the listener then shuts it down).
void ScriptedServer::serve(int fd, int connection) {
  std::vector<uint8_t> frame;
  while (testsupport::ReadFrameBytes(fd, frame)) {
    const FrameParse parsed = ParseFrame(frame);
    // A frame that is not fully parsed, or a payload too short to hold a command code, ends the
    // connection without an answer.
    if (parsed.status != FrameStatus::Complete || parsed.payload.size() < 4) return;

    Request request;
    request.connection = connection;
    request.clientId = parsed.clientId;
    // The command code is the first 4 payload bytes, copied in host byte order; the rest becomes
    // the body.
    std::memcpy(&request.command, parsed.payload.data(), 4);
    request.body.assign(reinterpret_cast<const char*>(parsed.payload.data()) + 4, parsed.payload.size() - 4);
    Handler handler;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      // The handler is copied under the lock and called after it is released, so a slow or
      // blocking handler does not hold up other connections' recording.
      handler = handler_;
    }
    // With no handler set, the answer is a good frame with an empty payload.
    const Reply reply = handler ? handler(request) : Reply{Answer::Frame, {}};
    const auto* bytes = reinterpret_cast<const uint8_t*>(reply.payload.data());
    // The good frame is built for every answer, with an all-default ClientId, because
    // CloseMidFrame sends the first half of its header.
    const std::vector<uint8_t> good = BuildFrame(ClientId{}, std::span(bytes, reply.payload.size()));
    switch (reply.answer) {
      case Answer::Frame:
        WriteAll(fd, good.data(), good.size());
        continue;
      case Answer::Nothing:
        continue;
      case Answer::Close:
        return;
      case Answer::CloseMidFrame:
        WriteAll(fd, good.data(), kFrameHeaderSize / 2);
        return;
      case Answer::ShortFrame: {
        // Announces 10 bytes more than it sends; a 5-byte payload gets a header saying 15, then 5
        // bytes follow and the connection closes.
        const auto header = Header(static_cast<uint32_t>(reply.payload.size() + 10));
        WriteAll(fd, header.data(), header.size());
        WriteAll(fd, reply.payload.data(), reply.payload.size());
        return;
      }
      case Answer::Oversize: {
        // One byte over kMaxFramePayload, with no payload after the header, and the connection
        // stays open.
        const auto header = Header(kMaxFramePayload + 1);
        WriteAll(fd, header.data(), header.size());
        continue;  // the client must refuse it on the header alone
      }
      case Answer::Garbage: {
        // 64 bytes of 'x', sent in place of a frame; the connection stays open.
        const std::string junk(64, 'x');
        WriteAll(fd, junk.data(), junk.size());
        continue;
      }
    }
    // Reached only for an Answer value outside the listed ones, which ends the connection.
    return;
  }
}

}  // namespace marlo::test
