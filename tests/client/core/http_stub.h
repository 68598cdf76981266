// A tiny HTTP server on a loopback port: answers every request with the
// response it was given and remembers the requests' heads.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "loopback_listener.h"

namespace marlo::test {

class HttpStub {
 public:
  explicit HttpStub(std::string response)
      : response_(std::move(response)), listener_([this](int fd, int) { serve(fd); }, 8) {}

  std::string url() const { return "http://127.0.0.1:" + std::to_string(listener_.port()); }
  std::vector<std::string> heads() {
    std::lock_guard lock(m_);
    return heads_;
  }

  static std::string Ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }

 private:
  // One request a connection: its head is read, the response written, and
  // the listener ends the connection.
  void serve(int fd) {
    std::string head;
    char buf[2048];
    while (head.find("\r\n\r\n") == std::string::npos) {
      pollfd q{fd, POLLIN, 0};
      if (poll(&q, 1, 2000) <= 0) break;
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      head.append(buf, static_cast<size_t>(n));
    }
    {
      std::lock_guard lock(m_);
      heads_.push_back(head);
    }
    (void)!write(fd, response_.data(), response_.size());
  }

  std::string response_;
  std::mutex m_;
  std::vector<std::string> heads_;
  testsupport::LoopbackListener listener_;  // last: its threads use the members above
};

}  // namespace marlo::test
