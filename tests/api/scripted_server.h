// A loopback server for the library's protocol tests: it reads Brevik frames,
// records each request and answers as the test's handler says, including the
// broken answers a real network produces.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "brevik/client_id.h"
#include "loopback_listener.h"

namespace marlo::test {

struct Request {
  int connection = 0;   // accept order, from 0
  int32_t command = 0;
  std::string body;     // the payload after the command code
  ClientId clientId{};
};

enum class Answer {
  Frame,         // payload in one good frame
  Nothing,       // no reply; the connection stays open
  Close,         // close without a reply
  CloseMidFrame, // half a header, then close
  ShortFrame,    // a header announcing more than follows, then close
  Oversize,      // a header announcing more than the frame limit
  Garbage,       // bytes that are no frame
};

struct Reply {
  Answer answer = Answer::Frame;
  std::string payload;
};

inline Reply Frame(std::string payload) { return {Answer::Frame, std::move(payload)}; }

class ScriptedServer {
 public:
  using Handler = std::function<Reply(const Request&)>;

  explicit ScriptedServer(Handler handler = nullptr);
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  int port() const { return listener_.port(); }
  void setHandler(Handler handler);
  std::vector<Request> requests() const;
  // Requests with this command, in arrival order.
  std::vector<Request> requests(int32_t command) const;
  int connections() const { return listener_.accepted(); }
  // Waits (bounded) until n connections have been accepted.
  bool waitForConnections(int n, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  // Waits (bounded) until n requests have arrived.
  bool waitForRequests(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

 private:
  void serve(int fd, int connection);

  mutable std::mutex mutex_;
  Handler handler_;
  std::vector<Request> requests_;
  // Last, so that its serving threads are gone before the members they use.
  testsupport::LoopbackListener listener_;
};

}  // namespace marlo::test
