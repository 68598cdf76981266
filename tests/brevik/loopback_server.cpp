/*
 * These helpers serve the handlers of loopback tests on a raw blocking socket. ReadFrame grows a
 * buffer and re-parses it until one frame is complete. SendBytes writes whole byte strings, and
 * WaitForPeerClose drains input until the client closes. ClosedPort holds a bound port that
 * refuses connections. Because ReadFrame never reads past its frame, a handler can call it in a
 * loop.
 */
#include "loopback_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "loopback_socket.h"

namespace marlo::test {

bool ReadFrame(int fd, ReceivedFrame& frame) {
  std::vector<uint8_t> buf;
  uint8_t chunk[4096];
  for (;;) {
    const FrameParse r = ParseFrame(buf);
    if (r.status == FrameStatus::Error) return false;
    if (r.status == FrameStatus::Complete) {
      frame.clientId = r.clientId;
      frame.payload.assign(r.payload.begin(), r.payload.end());
      return true;
    }
    // Read no further than this frame, so that the next one stays in the socket.
    const size_t want = r.frameSize ? r.frameSize - buf.size() : kFrameHeaderSize - buf.size();
    const ssize_t n = recv(fd, chunk, std::min(want, sizeof chunk), 0);
    // A return of 0 means end of stream and a negative one an error; either way no frame is
    // returned.
    if (n <= 0) return false;
    buf.insert(buf.end(), chunk, chunk + n);
  }
}

void SendBytes(int fd, std::span<const uint8_t> bytes) {
  testsupport::WriteAll(fd, bytes.data(), bytes.size());
}

void SendBytes(int fd, const std::string& bytes) { testsupport::WriteAll(fd, bytes.data(), bytes.size()); }

void WaitForPeerClose(int fd) {
  uint8_t sink[256];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // Returns when 10 s pass without data or poll fails.
    if (poll(&p, 1, 10000) <= 0) return;
    if (recv(fd, sink, sizeof sink, 0) <= 0) return;
  }
}

ClosedPort::ClosedPort() { fd_ = testsupport::BindToLoopback(&port_); }

ClosedPort::~ClosedPort() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace marlo::test
