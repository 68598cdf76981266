// topupd as an object: the database, the sessions, the simulated carrier and
// the three listening ports on the event-driven network layer.
// main.cpp runs one until a signal; tests and the benchmark run it in-process.
#pragma once

#include <asio/ssl/context.hpp>

#include <memory>
#include <string>

#include "server/carrier.h"
#include "server/db/database.h"
#include "server/dispatch.h"
#include "server/net/network.h"
#include "server/options.h"
#include "server/session_table.h"

namespace marlo::topupd {

class Server {
 public:
  // Opens (or with --demo creates) the database and starts listening;
  // nullptr and the reason on failure.
  static std::unique_ptr<Server> Start(const Options& options, std::string* error);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  int MainPort() const { return mainPort_; }
  int MessagePort() const { return messagePort_; }
  int UpdatePort() const { return updatePort_; }
  Database& Db() { return *db_; }

  // Stops accepting, ends every connection (an exchange under way finishes its
  // transaction), stops the carrier and closes the database. Idempotent.
  void Stop();

 private:
  explicit Server(const Options& options);

  Options options_;
  std::unique_ptr<Database> db_;
  SessionTable sessions_;
  std::unique_ptr<Services> services_;
  DispatchTable mainTable_, messageTable_, updateTable_;
  std::unique_ptr<asio::ssl::context> tls_;  // nullptr: plaintext
  std::unique_ptr<Network> network_;
  int mainPort_ = 0, messagePort_ = 0, updatePort_ = 0;
  std::unique_ptr<CarrierSimulator> carrier_;
  bool stopped_ = false;
};

}  // namespace marlo::topupd
