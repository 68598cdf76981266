/*
 * Accepts TCP connections on each listening port, checks every new peer against the per-address
 * and total caps through Admission, and hands each admitted socket to a ClientConnection
 * registered by id. Listen must be called for every port before Run, which arms one accept per
 * port and starts the single I/O thread that runs all socket handlers. The registry of live
 * connections is shared under registryMutex_ by Adopt, Forget and Stop. Stop closes acceptors and
 * connections on the I/O thread, then waits for the handler pool and ends the I/O thread.
 */
#include "server/net/network.h"

#include <asio/post.hpp>

#include <future>

#include "server/log.h"
#include "server/net/client_connection.h"

namespace marlo::topupd {

Network::Network(Services& services, const ConnectionLimits& limits, int handlerThreads,
                 asio::ssl::context* tls)
    : services_(services),
      limits_(limits),
      work_(asio::make_work_guard(io_)),
      pool_(static_cast<size_t>(handlerThreads)),
      admission_(limits.perAddress, limits.total),
      tls_(tls) {}

Network::~Network() { Stop(); }

// Tries each resolved endpoint in turn and keeps the first that opens, binds and listens, so one
// call yields at most one acceptor; why keeps the last failure's message for *error.
int Network::Listen(const std::string& address, int port, const DispatchTable& table,
                    std::string* error) {
  using asio::ip::tcp;
  std::error_code ec;
  tcp::resolver resolver(io_);
  // numeric_service keeps the port from being looked up as a service name, and passive asks for
  // addresses meant for binding.
  const auto found = resolver.resolve(address, std::to_string(port),
                                      tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  std::string why = ec ? ec.message() : "no address";
  for (const auto& entry : found) {
    // Ports are held on the heap so the &port captured by accept handlers stays valid as ports_
    // grows; the table is kept only by address, so the caller's table must outlive this Network's
    // use of it.
    auto p = std::make_unique<Port>(Port{tcp::acceptor(io_), &table, asio::steady_timer(io_)});
    const tcp::endpoint endpoint = entry.endpoint();
    p->acceptor.open(endpoint.protocol(), ec);
    if (!ec) p->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) p->acceptor.bind(endpoint, ec);
    if (!ec) p->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
      why = ec.message();
      continue;
    }
    // With port 0 this reads back the port the system chose.
    const int bound = p->acceptor.local_endpoint(ec).port();
    ports_.push_back(std::move(p));
    return bound;
  }
  if (error != nullptr) *error = address + ":" + std::to_string(port) + ": " + why;
  return 0;
}

void Network::Run() {
  for (auto& p : ports_) Accept(*p);
  ioThread_ = std::thread([this] { io_.run(); });
}

void Network::Accept(Port& port) {
  port.acceptor.async_accept([this, &port](const std::error_code& ec, asio::ip::tcp::socket s) {
    // After Stop closes the acceptor, the pending accept completes with an error; returning here
    // keeps it from being re-armed or retried.
    if (stopped_ || !port.acceptor.is_open()) return;
    if (ec) {
      // Out of descriptors or memory: the connection stays queued; give the
      // server time to free some rather than spinning on it.
      LogLine("accept: " + ec.message());
      port.retry.expires_after(std::chrono::milliseconds(100));
      port.retry.async_wait([this, &port](const std::error_code& e) {
        if (!e) Accept(port);
      });
      return;
    }
    Adopt(port, std::move(s));
    // Re-armed after each connection, so each port keeps exactly one accept outstanding.
    Accept(port);
  });
}

void Network::Adopt(Port& port, asio::ip::tcp::socket socket) {
  std::error_code ec;
  const auto remote = socket.remote_endpoint(ec);
  if (ec) return;
  std::string address = remote.address().to_string();
  std::string peer = address + ":" + std::to_string(remote.port());
  // Ids start at 1 and are never reused; lastId_ is touched only on the I/O thread, where accept
  // handlers run.
  const Admission::Id id = ++lastId_;
  // Each pass ends in admission, refusal, or the closing of the victim Admission named, after
  // which Admit is asked again.
  for (;;) {
    const Admission::Verdict v = admission_.Admit(id, address);
    if (v.kind == Admission::Verdict::Admitted) break;
    if (v.kind == Admission::Verdict::Refused) {
      LogLine("peer=" + peer + " refused: too many connections" +
              (v.serverCap ? std::string() : " from " + address) + ", all of them logged in");
      return;
    }
    ClientConnection* victim = nullptr;
    {
      std::lock_guard lock(registryMutex_);
      const auto it = registry_.find(v.victim);
      if (it != registry_.end()) victim = it->second;
    }
    if (victim == nullptr) {  // cannot happen: a counted connection is registered
      admission_.Remove(v.victim);
      continue;
    }
    const std::string line = evictions_.Note(v.victimAddress, v.serverCap, std::chrono::steady_clock::now());
    if (!line.empty()) LogLine(line);
    victim->Close("");  // forgets it, which makes the room
  }
  socket.set_option(asio::ip::tcp::no_delay(true), ec);
  socket.non_blocking(true, ec);
  auto c = std::make_shared<ClientConnection>(*this, id, std::move(socket), *port.table,
                                              std::move(address), std::move(peer));
  {
    // Registered before Start, so the connection can be picked as an eviction victim or closed by
    // Stop as soon as it runs.
    std::lock_guard lock(registryMutex_);
    registry_.emplace(id, c.get());
  }
  c->Start();
}

void Network::Forget(Admission::Id id) {
  admission_.Remove(id);
  std::lock_guard lock(registryMutex_);
  registry_.erase(id);
}

void Network::Stop() {
  if (stopped_) return;
  if (ioThread_.joinable()) {
    std::promise<void> closed;
    // Acceptors and connections are closed on the I/O thread, the one that runs their handlers;
    // the caller blocks on the promise until that is done, which also keeps the by-reference
    // capture of closed alive.
    asio::post(io_, [this, &closed] {
      stopped_ = true;
      std::error_code ignored;
      for (auto& p : ports_) {
        p->acceptor.close(ignored);
        p->retry.cancel();
      }
      // Copied out first so no lock is held across Close, leaving the registry free to change, as
      // Forget changes it, while connections close.
      std::vector<ClientConnection*> all;
      {
        std::lock_guard lock(registryMutex_);
        for (const auto& [id, c] : registry_) all.push_back(c);
      }
      for (ClientConnection* c : all) c->Close("");
      closed.set_value();
    });
    closed.get_future().wait();
  }
  // Covers a Network whose Run was never called, where no I/O thread exists to set it.
  stopped_ = true;
  // Requests under way finish their transactions; their replies go nowhere.
  pool_.join();
  // Dropping the work guard lets io_.run return once idle; stop then ends it even with handlers
  // still queued.
  work_.reset();
  io_.stop();
  if (ioThread_.joinable()) ioThread_.join();
}

}  // namespace marlo::topupd
