// A bare Brevik client for what the library never sends: malformed frames,
// unknown commands, short records, silence.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brevik/client_id.h"

namespace marlo::test {

class RawClient {
 public:
  // from: the loopback address to connect from (127.x.y.z), else 127.0.0.1.
  explicit RawClient(int port, const char* from = nullptr);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool sendBytes(const std::vector<uint8_t>& bytes);
  // A request frame: the command code, then the body.
  bool sendRequest(const ClientId& client, int32_t code, const std::string& body);
  // The payload of the next reply frame; nullopt on time-out or a closed connection.
  std::optional<std::string> readReply(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Whether the server closed the connection within the time-out.
  bool closedByPeer(std::chrono::milliseconds timeout = std::chrono::seconds(5));

 private:
  bool readExact(uint8_t* out, size_t n, std::chrono::steady_clock::time_point deadline);
  int fd_ = -1;
};

// A client id of its own, not the process's (which the library uses).
ClientId RandomClientId();

// Logs the raw client in as `user` (password 123456) under `client`; true
// when the server answered a login with result 0.
bool RawLogIn(RawClient& raw, const ClientId& client, const char* user = "8001");

}  // namespace marlo::test
