/*
 * Guards every slot of the session with one mutex, and each getter returns a copy. A shared_ptr or
 * TransportRef taken out keeps its object alive after the lock is released, and after a setter
 * replaces the slot.
 */
#include "api/channel/server_session.h"

namespace marlo {

std::shared_ptr<TcpClient> ServerSession::Connection(Channel c) const {
  std::lock_guard lock(mutex_);
  return connections_[Index(c)];
}

TransportRef ServerSession::TransportOf(Transport t) const {
  std::lock_guard lock(mutex_);
  return transports_[Index(t)];
}

Endpoint ServerSession::EndpointOf(Channel c) const {
  std::lock_guard lock(mutex_);
  return endpoints_[Index(c)];
}

std::string ServerSession::Fingerprint() const {
  std::lock_guard lock(mutex_);
  return fingerprint_;
}

void ServerSession::SetFingerprint(std::string fingerprint) {
  std::lock_guard lock(mutex_);
  fingerprint_ = std::move(fingerprint);
}

DialectTokens ServerSession::Dialect() const {
  std::lock_guard lock(mutex_);
  return dialect_;
}

void ServerSession::SetDialect(DialectTokens tokens) {
  std::lock_guard lock(mutex_);
  dialect_ = std::move(tokens);
}

void ServerSession::SetConnection(Channel c, std::shared_ptr<TcpClient> connection) {
  // Declared before the lock_guard, so it is destroyed after the lock is released and the previous
  // connection's last reference is let go outside the mutex.
  std::shared_ptr<TcpClient> old;  // dropped outside the lock: closing may take a moment
  std::lock_guard lock(mutex_);
  old = std::exchange(connections_[Index(c)], std::move(connection));
}

void ServerSession::SetTransport(Transport t, TransportRef transport) {
  std::lock_guard lock(mutex_);
  transports_[Index(t)] = std::move(transport);
}

void ServerSession::SetEndpoint(Channel c, Endpoint endpoint) {
  std::lock_guard lock(mutex_);
  endpoints_[Index(c)] = std::move(endpoint);
}

ServerSession& Session() {
  // Created at load, so that the first export never races to create it.
  static ServerSession session;
  return session;
}

namespace {
// Binding this reference during static initialisation is what calls Session() at load; it is never
// read.
[[maybe_unused]] const ServerSession& g_createdAtLoad = Session();
}

}  // namespace marlo
