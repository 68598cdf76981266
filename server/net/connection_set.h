// The connections being served, one thread each. The set owns their sockets:
// a finished thread is joined and its socket closed by the set, so that
// shutting everything down never touches a descriptor that was reused.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace marlo::topupd {

class ConnectionSet {
 public:
  explicit ConnectionSet(size_t limit) : limit_(limit) {}
  ~ConnectionSet() { StopAll(); }
  ConnectionSet(const ConnectionSet&) = delete;
  ConnectionSet& operator=(const ConnectionSet&) = delete;

  // Serves fd on a new thread; false (fd closed) when the limit is reached.
  bool Start(int fd, std::function<void()> serve);
  // Wakes every connection by shutting its socket down, then joins them all.
  void StopAll();
  size_t Open();

 private:
  struct Entry {
    int fd = -1;
    std::atomic<bool> done{false};
    std::thread thread;
  };
  void ReapLocked();

  size_t limit_;
  std::mutex mutex_;
  std::list<std::unique_ptr<Entry>> entries_;
};

}  // namespace marlo::topupd
