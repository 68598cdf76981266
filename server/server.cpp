#include "server/server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "server/db/open_database.h"
#include "server/log.h"
#include "server/net/connection.h"
#include "server/ports.h"

namespace marlo::topupd {

Server::Server(const Options& options) : options_(options) {}

std::unique_ptr<Server> Server::Start(const Options& options, std::string* error) {
  std::unique_ptr<Server> s(new Server(options));
  s->db_ = OpenDatabase(s->options_, error);
  if (!s->db_) return nullptr;
  s->services_ = std::make_unique<Services>(Services{*s->db_, s->sessions_, s->options_});
  s->mainTable_ = MainPortTable();
  s->messageTable_ = MessagePortTable();
  s->updateTable_ = UpdatePortTable();
  s->main_ = Listener::Bind(options.bindAddress, options.mainPort, error);
  if (!s->main_) return nullptr;
  s->message_ = Listener::Bind(options.bindAddress, options.messagePort, error);
  if (!s->message_) return nullptr;
  s->update_ = Listener::Bind(options.bindAddress, options.updatePort, error);
  if (!s->update_) return nullptr;
  if (::pipe2(s->wakePipe_, O_CLOEXEC) != 0) {
    if (error != nullptr) *error = "pipe failed";
    return nullptr;
  }
  s->carrier_ = std::make_unique<CarrierSimulator>(*s->db_, s->options_);
  s->carrier_->Start();
  s->acceptor_ = std::thread([raw = s.get()] { raw->AcceptLoop(); });
  return s;
}

Server::~Server() {
  Stop();
  for (int fd : wakePipe_) {
    if (fd >= 0) ::close(fd);
  }
}

void Server::AcceptLoop() {
  const ConnectionLimits limits{options_.idleTimeoutSeconds * 1000, options_.frameTimeoutMs};
  struct Port {
    Listener* listener;
    const DispatchTable* table;
  };
  const Port ports[] = {{main_.get(), &mainTable_},
                        {message_.get(), &messageTable_},
                        {update_.get(), &updateTable_}};
  for (;;) {
    pollfd fds[4] = {{wakePipe_[0], POLLIN, 0},
                     {main_->Fd(), POLLIN, 0},
                     {message_->Fd(), POLLIN, 0},
                     {update_->Fd(), POLLIN, 0}};
    if (::poll(fds, 4, -1) < 0) continue;
    if (fds[0].revents != 0) return;
    for (int i = 0; i < 3; ++i) {
      if (fds[i + 1].revents == 0) continue;
      std::string peer;
      const int fd = ports[i].listener->Accept(&peer);
      if (fd < 0) {
        // Out of descriptors or memory: the connection stays queued and poll
        // would report it at once again; give the server time to free some.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
          LogLine(std::string("accept: ") + std::strerror(errno));
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        continue;
      }
      const DispatchTable* table = ports[i].table;
      const bool started = connections_.Start(fd, [this, fd, peer, table, limits] {
        ServeConnection(fd, peer, *table, *services_, limits);
      });
      if (!started) LogLine("peer=" + peer + " refused: too many connections");
    }
  }
}

void Server::Stop() {
  if (stopped_) return;
  stopped_ = true;
  if (acceptor_.joinable()) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe_[1], &byte, 1);
    acceptor_.join();
  }
  main_.reset();
  message_.reset();
  update_.reset();
  connections_.StopAll();
  if (carrier_) carrier_->Stop();
  db_.reset();
}

}  // namespace marlo::topupd
