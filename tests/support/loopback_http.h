// A small HTTP/1.1 server on a loopback port for the tests that play a web
// site: one request a connection, answered by the test's handler.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "loopback_listener.h"

namespace marlo::testsupport {

struct HttpRequest {
  std::string method;
  std::string path;   // without the query
  std::string query;  // after "?", as sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name (names compare without regard to case).
  std::string header(const std::string& name) const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "text/html; charset=GBK";
  std::vector<std::pair<std::string, std::string>> headers;  // extra ones (Location, Set-Cookie)
  std::string body;
  // Announces the whole body but sends only its first half, then closes.
  bool cutShort = false;
};

class LoopbackHttpServer {
 public:
  using Handle = std::function<HttpResponse(const HttpRequest&)>;
  explicit LoopbackHttpServer(Handle handle);

  // "http://127.0.0.1:port"
  std::string url() const;

 private:
  void serve(int fd);

  Handle handle_;
  LoopbackListener listener_;  // last: its threads use handle_
};

// "a=1&b=%C4%E3" -> ("a","1"), ("b", bytes) with "+" as a space; the bytes stay as sent.
std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body);

}  // namespace marlo::testsupport
