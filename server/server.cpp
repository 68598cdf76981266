/*
 * Builds and tears down the server object. Start picks a TLS context, opens the database, and
 * loads the saved login bindings and the sale-outcome store. It then wires the shared Services
 * into a Network that listens on the main, message and update ports, and finally starts the
 * carrier simulator and the network loop. A step that fails returns nullptr with its reason in
 * *error, and the partly built Server is destroyed, so its destructor runs Stop. Stop shuts the
 * network first, then the carrier, and releases the database last, since both of those were given
 * it.
 */
#include "server/server.h"

#include <sys/resource.h>

#include <algorithm>

#include "server/db/open_database.h"
#include "server/fault_point.h"
#include "server/log.h"
#include "server/ports.h"
#include "server/sale/sale_outcomes.h"
#include "server/tls/server_tls.h"

namespace marlo::topupd {

namespace {

// Every connection is a descriptor: take what the system allows, and keep
// the total cap below it (with room for the database and the log).
ConnectionLimits LimitsFor(const Options& o) {
  // Raises the soft descriptor limit to the hard one when it is lower, then reads the limit back,
  // so files holds what actually took effect even if setrlimit was refused.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    ::getrlimit(RLIMIT_NOFILE, &files);
  }
  ConnectionLimits l;
  // Options give seconds and the network layer counts milliseconds, so 30 becomes 30000.
  l.idleMs = o.idleTimeoutSeconds * 1000;
  l.loginIdleMs = o.loginIdleSeconds * 1000;
  l.frameMs = o.frameTimeoutMs;
  l.sendMs = o.sendTimeoutMs;
  l.perAddress = static_cast<size_t>(o.maxPerAddress);
  // Keeps 64 descriptors back for the database, the log and the listeners: with a limit of 1024
  // the cap is at most 960, and at 128 or below the room is a flat 64.
  const size_t room = files.rlim_cur > 128 ? static_cast<size_t>(files.rlim_cur) - 64 : 64;
  l.total = std::min(static_cast<size_t>(o.maxConnections), room);
  return l;
}

// The context every port serves with; nullptr in plaintext mode (then
// *error stays empty).
std::unique_ptr<asio::ssl::context> TlsFor(const Options& o, std::string* error) {
  // Plaintext returns before error is touched, which is how Start tells this case apart from a
  // failure.
  if (o.insecurePlaintext) return nullptr;
  std::optional<TlsFiles> files;
  // An explicit certificate wins over the demo ones; with neither, files stays empty and the
  // result is nullptr with the reason set.
  if (!o.tlsCertificate.empty()) {
    files = TlsFiles{o.tlsCertificate, o.tlsKey};
  } else if (o.demo) {
    files = DemoCertificates(DatabaseFolder(o), error);
  } else if (error != nullptr) {
    *error = "TLS needs --tls-cert and --tls-key (--insecure-plaintext only for tests)";
  }
  return files ? ServerTlsContext(*files, error) : nullptr;
}

}  // namespace

Server::Server(const Options& options) : options_(options) {}

std::unique_ptr<Server> Server::Start(const Options& options, std::string* error) {
  std::unique_ptr<Server> s(new Server(options));
  std::string tlsError;
  s->tls_ = TlsFor(s->options_, &tlsError);
  // A null context is a failure only when plaintext was not asked for; the reason is collected
  // locally and copied out only then.
  if (!s->tls_ && !options.insecurePlaintext) {
    if (error != nullptr) *error = tlsError;
    return nullptr;
  }
  s->db_ = OpenDatabase(s->options_, error);
  if (!s->db_) return nullptr;
  try {
    // Bindings are loaded before Services and the network exist, so the first request already sees
    // logins that survived a restart.
    s->sessions_.Persist(*s->db_);
  } catch (const std::exception& e) {
    if (error != nullptr) *error = std::string("login bindings: ") + e.what();
    return nullptr;
  }
  try {
    EnsureSaleOutcomes(*s->db_);
  } catch (const std::exception& e) {
    if (error != nullptr) *error = std::string("sale outcomes: ") + e.what();
    return nullptr;
  }
  s->services_ = std::make_unique<Services>(Services{*s->db_, s->sessions_, s->options_});
  s->mainTable_ = MainPortTable();
  s->messageTable_ = MessagePortTable();
  s->updateTable_ = UpdatePortTable();
  s->network_ = std::make_unique<Network>(*s->services_, LimitsFor(s->options_),
                                          s->options_.handlerThreads, s->tls_.get());
  Network& net = *s->network_;
  const std::string& address = options.bindAddress;
  // The ports are bound in order and the chain stops at the first Listen that returns 0, leaving
  // that call's reason in error.
  if ((s->mainPort_ = net.Listen(address, options.mainPort, s->mainTable_, error)) == 0 ||
      (s->messagePort_ = net.Listen(address, options.messagePort, s->messageTable_, error)) == 0 ||
      (s->updatePort_ = net.Listen(address, options.updatePort, s->updateTable_, error)) == 0) {
    return nullptr;
  }
  // The test fault switches are set before the carrier and the network start, so no sale can run
  // without them.
  KillInsideSale(s->options_.testKillInsideSale);
  DropSaleReplies(s->options_.testDropSaleReplies);
  s->carrier_ = std::make_unique<CarrierSimulator>(*s->db_, s->options_);
  s->carrier_->Start();
  net.Run();
  return s;
}

Server::~Server() { Stop(); }

void Server::Stop() {
  // Makes the destructor's call a no-op after an explicit Stop.
  if (stopped_) return;
  stopped_ = true;
  if (network_) network_->Stop();
  if (carrier_) carrier_->Stop();
  db_.reset();
}

}  // namespace marlo::topupd
