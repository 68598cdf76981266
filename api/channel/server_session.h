// The library's process-wide state: one per loaded library, created empty at
// load, filled by InitAPI and Login.
//
// Connections and transports are held by shared references: an exchange takes
// its own copy for its whole length, so InitAPI or CloseAPI on another thread
// never frees an object an exchange still uses.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "api/channel/transport_ref.h"
#include "brevik/tcp_client.h"
#include "common/dialect.h"

namespace marlo {

// Where a connection goes. Separate connections copy the main one's.
struct Endpoint {
  std::string host;
  int port = 0;
  int readTimeoutMs = 0;
};

enum class Channel { Main, Customer, Message };
enum class Transport { First, Second, Third };

class ServerSession {
 public:
  std::shared_ptr<TcpClient> Connection(Channel c) const;
  TransportRef TransportOf(Transport t) const;
  Endpoint EndpointOf(Channel c) const;
  bool Initialised() const { return static_cast<bool>(Connection(Channel::Main)); }

  // Busy-wait bound, the read time-out of new connections: InitAPI's seconds x 1000.
  std::atomic<int32_t> timeoutMs{0};
  // The operator's account on the server; 0 until a login succeeds.
  std::atomic<int32_t> accountId{0};

  std::string Fingerprint() const;
  void SetFingerprint(std::string fingerprint);
  DialectTokens Dialect() const;
  void SetDialect(DialectTokens tokens);

  // Session set-up (InitAPI / CloseAPI) runs one at a time.
  std::mutex& SetupMutex() { return setupMutex_; }

  // Only InitAPI and CloseAPI change these, under SetupMutex().
  void SetConnection(Channel c, std::shared_ptr<TcpClient> connection);
  void SetTransport(Transport t, TransportRef transport);
  void SetEndpoint(Channel c, Endpoint endpoint);

 private:
  static size_t Index(Channel c) { return static_cast<size_t>(c); }
  static size_t Index(Transport t) { return static_cast<size_t>(t); }

  mutable std::mutex mutex_;
  std::mutex setupMutex_;
  std::shared_ptr<TcpClient> connections_[3];
  Endpoint endpoints_[3];
  TransportRef transports_[3];
  std::string fingerprint_;
  DialectTokens dialect_{"", "", "", "", false};
};

ServerSession& Session();

}  // namespace marlo
