/*
 * Serves one HTTP/1.1 request per connection on a loopback listener with a backlog of 16. serve
 * reads up to the blank line, splits out the request line and the headers, reads as many body
 * bytes as Content-Length gives and passes the request to the handler. It then writes the
 * handler's response with Connection: close. DecodeForm splits form-encoded text for the handlers.
 */
#include "loopback_http.h"

#include <poll.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>

#include "loopback_socket.h"

namespace marlo::testsupport {
namespace {

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    // Any other status gets the reason "Error".
    default: return "Error";
  }
}

// Appends what the peer sends next; false when it sends nothing for 2 s or is gone.
bool ReadMore(int fd, std::string& data) {
  pollfd q{fd, POLLIN, 0};
  if (poll(&q, 1, 2000) <= 0) return false;
  char buf[4096];
  const ssize_t n = read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  data.append(buf, static_cast<size_t>(n));
  return true;
}

std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string HttpRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return {};
}

LoopbackHttpServer::LoopbackHttpServer(Handle handle)
    : handle_(std::move(handle)), listener_([this](int fd, int) { serve(fd); }, 16) {}

std::string LoopbackHttpServer::url() const { return "http://127.0.0.1:" + std::to_string(listener_.port()); }

void LoopbackHttpServer::serve(int fd) {
  std::string data;
  size_t headEnd;
  // The head is read until the blank line. A peer that stays silent for 2 s or closes gets no
  // reply.
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
    if (!ReadMore(fd, data)) return;
  HttpRequest rq;
  size_t lineEnd = data.find("\r\n");
  const std::string requestLine = data.substr(0, lineEnd);
  const size_t sp1 = requestLine.find(' ');
  // For example, "GET /a?b=1 HTTP/1.1" gives the path "/a" and the query "b=1".
  const size_t sp2 = requestLine.find(' ', sp1 + 1);
  rq.method = requestLine.substr(0, sp1);
  const std::string target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  const size_t q = target.find('?');
  rq.path = target.substr(0, q);
  if (q != std::string::npos) rq.query = target.substr(q + 1);
  for (size_t at = lineEnd + 2; at < headEnd; at = lineEnd + 2) {
    lineEnd = data.find("\r\n", at);
    const std::string line = data.substr(at, lineEnd - at);
    const size_t colon = line.find(':');
    // A header line without a colon is skipped. The value is taken after the colon with its
    // leading spaces removed.
    if (colon == std::string::npos) continue;
    size_t v = colon + 1;
    while (v < line.size() && line[v] == ' ') ++v;
    rq.headers.emplace_back(line.substr(0, colon), line.substr(v));
  }
  // Without a Content-Length, atol of "" gives 0, so the body is empty.
  const size_t length = static_cast<size_t>(std::atol(rq.header("Content-Length").c_str()));
  // The loop waits only for the announced body; any bytes past it are ignored.
  while (data.size() < headEnd + 4 + length)
    if (!ReadMore(fd, data)) return;
  rq.body = data.substr(headEnd + 4, length);

  const HttpResponse r = handle_(rq);
  // Content-Length always gives the full body size. With cutShort set, a 1000-byte body is
  // announced as 1000 bytes but only 500 are sent.
  std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\nContent-Type: " +
                    r.contentType + "\r\nContent-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n";
  for (const auto& [key, value] : r.headers) out += key + ": " + value + "\r\n";
  out += "\r\n";
  out += r.cutShort ? r.body.substr(0, r.body.size() / 2) : r.body;
  WriteAll(fd, out.data(), out.size());
}

std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> fields;
  size_t start = 0;
  // Empty text gives no fields. "a=1&b" gives ("a","1") and ("b",""), and a trailing "&" adds a
  // final ("","") pair because start may equal the size.
  while (start <= body.size() && !body.empty()) {
    size_t amp = body.find('&', start);
    if (amp == std::string::npos) amp = body.size();
    const std::string item = body.substr(start, amp - start);
    const size_t eq = item.find('=');
    fields.emplace_back(PercentDecode(item.substr(0, eq)),
                        eq == std::string::npos ? std::string() : PercentDecode(item.substr(eq + 1)));
    start = amp + 1;
  }
  return fields;
}

}  // namespace marlo::testsupport
