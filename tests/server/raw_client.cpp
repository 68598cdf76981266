/*
 * A socket client for tests that writes whole frames built by BuildFrame and reads each reply as a
 * fixed header followed by a payload whose length the header carries. readExact loops over poll
 * and recv against one deadline shared by the whole reply, so a slow header leaves less time for
 * the payload. RawLogIn uses these to reach a logged-in session before a test sends its odd
 * traffic.
 */
#include "raw_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "brevik/frame.h"
#include "common/password_digest.h"
#include "common/records.h"
#include "tessin_client.h"
#include "loopback_socket.h"

namespace marlo::test {

RawClient::RawClient(int port, const char* from)
    : fd_(testsupport::ConnectToLoopback(port, from)) {}

RawClient::~RawClient() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawClient::sendBytes(const std::vector<uint8_t>& bytes) {
  return testsupport::WriteAll(fd_, bytes.data(), bytes.size());
}

// The payload is the 4-byte code in host byte order, followed by the body bytes unchanged.
bool RawClient::sendRequest(const ClientId& client, int32_t code, const std::string& body) {
  std::vector<uint8_t> payload(sizeof code + body.size());
  std::memcpy(payload.data(), &code, sizeof code);
  std::memcpy(payload.data() + sizeof code, body.data(), body.size());
  return sendBytes(BuildFrame(client, payload));
}

bool RawClient::readExact(uint8_t* out, size_t n, std::chrono::steady_clock::time_point deadline) {
  size_t done = 0;
  while (done < n) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The remaining time is recomputed on each pass, so partial reads cannot stretch the wait past
    // the deadline. A poll result of 0 or an error, or a recv of 0 when the peer has closed, ends
    // with false.
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    const ssize_t got = ::recv(fd_, out + done, n - done, 0);
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

std::optional<std::string> RawClient::readReply(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<uint8_t> frame(kFrameHeaderSize);
  if (!readExact(frame.data(), frame.size(), deadline)) return std::nullopt;
  uint32_t length = 0;
  // The payload length is read from offset 24 of the header, and a value above kMaxFramePayload is
  // refused before any allocation.
  std::memcpy(&length, frame.data() + 24, sizeof length);
  if (length > kMaxFramePayload) return std::nullopt;
  std::string payload(length, '\0');
  if (length > 0 && !readExact(reinterpret_cast<uint8_t*>(payload.data()), length, deadline)) {
    return std::nullopt;
  }
  return payload;
}

bool RawClient::closedByPeer(std::chrono::milliseconds timeout) {
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
  char byte;
  // A zero-byte peek means end of stream, while pending data or a time-out both count as not
  // closed.
  return ::recv(fd_, &byte, 1, MSG_PEEK) == 0;
}

ClientId RandomClientId() {
  std::random_device device;
  ClientId id{};
  for (auto& b : id) b = static_cast<uint8_t>(device());
  return id;
}

bool RawLogIn(RawClient& raw, const ClientId& client, const char* user) {
  LoginRequest login{};
  login.one = 1;
  SetRaw(login.userNo, user);
  SetFixed(login.passwordDigest, PasswordDigest(user, kPassword, DigestKey::Login));
  if (!raw.sendRequest(client, 150, std::string(reinterpret_cast<const char*>(&login), sizeof login))) return false;
  const std::optional<std::string> reply = raw.readReply();
  if (!reply || reply->size() != 4 + sizeof(LoginReply)) return false;
  LoginReply r{};
  std::memcpy(&r, reply->data() + 4, sizeof r);
  return r.result == 0;
}

}  // namespace marlo::test
