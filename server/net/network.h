// The server's network: one thread runs every socket's I/O (Asio, event
// driven), a small pool of threads runs the requests and their database work.
// A connection holds no thread while it waits for bytes, so silent peers cost
// a few hundred bytes each, and each of them runs against its deadlines.
#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ssl/context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/dispatch.h"
#include "server/net/admission.h"
#include "server/net/client_addresses.h"
#include "server/net/limits.h"
#include "server/net/eviction_log.h"

namespace marlo::topupd {

class ClientConnection;

class Network {
 public:
  // tls: the context every connection is served with (kept by the caller);
  // nullptr serves plain TCP.
  Network(Services& services, const ConnectionLimits& limits, int handlerThreads,
          asio::ssl::context* tls);
  ~Network();
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  // Listens on address:port (0: any free port) for requests routed by table;
  // the port bound, or 0 and the reason.
  int Listen(const std::string& address, int port, const DispatchTable& table, std::string* error);
  // Starts the I/O thread; call after every Listen.
  void Run();
  // Stops accepting, closes every connection and waits for the requests under
  // way to finish (their transactions complete). Idempotent.
  void Stop();

  size_t OpenConnections() const { return admission_.Total(); }

 private:
  friend class ClientConnection;
  struct Port {
    asio::ip::tcp::acceptor acceptor;
    const DispatchTable* table;
    asio::steady_timer retry;
  };
  void Accept(Port& port);
  void Adopt(Port& port, asio::ip::tcp::socket socket);
  void Forget(Admission::Id id);

  Services& services_;
  const ConnectionLimits limits_;
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  asio::thread_pool pool_;
  std::vector<std::unique_ptr<Port>> ports_;
  Admission admission_;
  EvictionLog evictions_;  // I/O thread only
  ClientAddresses clients_;
  asio::ssl::context* tls_;
  std::mutex registryMutex_;
  std::unordered_map<Admission::Id, ClientConnection*> registry_;
  Admission::Id lastId_ = 0;  // I/O thread only
  std::thread ioThread_;
  std::atomic<bool> stopped_{false};
};

}  // namespace marlo::topupd
