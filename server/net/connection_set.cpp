/*
 * Runs each connection on its own thread and keeps one Entry per connection in a list of
 * unique_ptr, so the raw Entry pointer held by the thread stays valid until the entry is reaped. A
 * thread marks itself done when serving ends. Start and Open reap done entries by joining their
 * threads and closing their descriptors. StopAll shuts every socket down, then joins and closes
 * them all.
 */
#include "server/net/connection_set.h"

#include <sys/socket.h>
#include <unistd.h>

namespace marlo::topupd {

void ConnectionSet::ReapLocked() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if ((*it)->done) {
      (*it)->thread.join();
      ::close((*it)->fd);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

bool ConnectionSet::Start(int fd, std::function<void()> serve) {
  std::lock_guard lock(mutex_);
  ReapLocked();
  // Reaping first frees the places of finished connections before the limit is compared.
  if (entries_.size() >= limit_) {
    ::close(fd);
    return false;
  }
  auto entry = std::make_unique<Entry>();
  entry->fd = fd;
  Entry* e = entry.get();
  entries_.push_back(std::move(entry));
  e->thread = std::thread([e, serve = std::move(serve)] {
    serve();
    // The peer learns at once that the connection is over; the descriptor
    // itself is closed when the thread is reaped.
    ::shutdown(e->fd, SHUT_RDWR);
    e->done = true;
  });
  return true;
}

void ConnectionSet::StopAll() {
  std::list<std::unique_ptr<Entry>> all;
  {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_) ::shutdown(e->fd, SHUT_RDWR);
    // The entries are moved out under the lock and joined after it is released. The serving
    // threads never take the lock, so joining does not wait on it.
    all.swap(entries_);
  }
  for (auto& e : all) {
    e->thread.join();
    ::close(e->fd);
  }
}

size_t ConnectionSet::Open() {
  std::lock_guard lock(mutex_);
  ReapLocked();
  return entries_.size();
}

}  // namespace marlo::topupd
