/*
 * Serves one connection on its own thread with blocking calls. An inner loop parses every complete
 * frame in the buffer, dispatches it, writes its reply and erases it. When only a partial frame or
 * nothing is left, poll waits with a timeout and recv appends the next chunk. Each way out logs
 * its reason, except a peer closing cleanly after being served. An exception from dispatch or
 * framing ends the connection with an error line, and the descriptor is left for its owner to
 * close.
 */
#include "server/net/connection.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "brevik/frame.h"
#include "server/log.h"

namespace marlo::topupd {

namespace {

// The largest request any command has is a few kilobytes (SQL texts are cut
// at 1023 bytes by the client); a bigger frame is refused before it is read,
// so that a client cannot make the server hold the transport's 16 MiB limit
// for each of its connections.
constexpr size_t kMaxRequestFrame = kFrameHeaderSize + 64 * 1024;

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. A return of 0 is handled as a
    // failure, so the loop cannot spin.
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void LogClose(const std::string& peer, const std::string& why) {
  LogLine("peer=" + peer + " connection closed: " + why);
}

}  // namespace

void ServeConnection(int fd, const std::string& peer, const DispatchTable& table,
                     Services& services, const ConnectionLimits& limits) {
  std::vector<uint8_t> buffer;
  uint8_t chunk[65536];
  bool served = false;
  try {
    for (;;) {
      for (;;) {
        const FrameParse frame = ParseFrame(buffer);
        if (frame.status == FrameStatus::Error) {
          LogClose(peer, "malformed frame: " + frame.error);
          return;
        }
        if (frame.frameSize > kMaxRequestFrame) {
          LogClose(peer, "malformed frame: request of " + std::to_string(frame.frameSize) +
                             " bytes is too large");
          return;
        }
        // Incomplete leaves the inner loop to read more. The size check above has already run, so
        // an oversized frame is refused while it is still arriving.
        if (frame.status == FrameStatus::Incomplete) break;
        served = true;
        Outcome outcome = Dispatch(table, services, frame.clientId, peer, frame.payload);
        if (outcome.send) {
          const auto* bytes = reinterpret_cast<const uint8_t*>(outcome.bytes.data());
          if (!WriteAll(fd, BuildFrame(frame.clientId, {bytes, outcome.bytes.size()}))) {
            LogClose(peer, "reply could not be sent");
            return;
          }
        }
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(frame.frameSize));
      }
      pollfd p{fd, POLLIN, 0};
      // With the defaults, an empty buffer waits up to 900000 ms for the next request and a
      // partial frame waits 30000 ms for more bytes. Each poll restarts that wait.
      const int timeout = buffer.empty() ? limits.idleTimeoutMs : limits.frameTimeoutMs;
      const int ready = ::poll(&p, 1, timeout);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        LogClose(peer, buffer.empty() ? (served ? "idle" : "connected but sent nothing")
                                      : "frame not completed in time");
        return;
      }
      // A failed poll other than EINTR sets n to -1 and ends the connection as if the peer had
      // closed.
      const ssize_t n = ready < 0 ? -1 : ::recv(fd, chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (!buffer.empty()) {
          LogClose(peer, "peer closed in the middle of a frame");
        } else if (!served) {
          LogClose(peer, "peer closed without a request");
        }
        return;
      }
      buffer.insert(buffer.end(), chunk, chunk + n);
    }
  } catch (const std::exception& e) {
    LogClose(peer, std::string("error: ") + e.what());
  }
}

}  // namespace marlo::topupd
