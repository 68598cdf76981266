#include "brevik/client_id.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <random>
#include <sys/random.h>
#include <unistd.h>

namespace marlo {
namespace {

ClientId DrawClientId() {
  ClientId id{};
  size_t got = 0;
  while (got < id.size()) {
    const ssize_t r = getrandom(id.data() + got, id.size() - got, 0);
    if (r > 0) {
      got += static_cast<size_t>(r);
    } else if (r < 0 && errno != EINTR) {
      break;  // a kernel without getrandom: fall back below
    }
  }
  if (got < id.size()) {
    std::random_device device;
    for (size_t i = got; i < id.size(); ++i) id[i] = static_cast<uint8_t>(device());
  }
  return id;
}

}  // namespace

const ClientId& ProcessClientId() {
  // A forked child is another client: it draws an id of its own instead of
  // sharing its parent's (whose login would then be bound to either of them).
  static std::mutex mutex;
  static ClientId id{};
  static std::atomic<pid_t> owner{0};
  if (owner.load(std::memory_order_acquire) == ::getpid()) return id;
  std::lock_guard lock(mutex);
  if (owner.load(std::memory_order_relaxed) != ::getpid()) {
    id = DrawClientId();
    owner.store(::getpid(), std::memory_order_release);
  }
  return id;
}

}  // namespace marlo
