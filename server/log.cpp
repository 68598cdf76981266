/*
 * Writes log lines to stderr, each prefixed with local time to the millisecond. A process-wide
 * mutex lets only one thread write and flush at a time, and control characters are replaced so a
 * client's text stays on one line. LogRequest builds the per-request line from the peer, the first
 * four bytes of the client id, the code, the status, the elapsed microseconds and an optional
 * note, then passes it to LogLine.
 */
#include "server/log.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>
#include <mutex>

namespace marlo::topupd {

namespace {

std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}

std::string Stamp() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm tm{};
  localtime_r(&tv.tv_sec, &tm);
  char text[40];
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  // The milliseconds are written right after the n characters strftime produced, for example
  // ".047" for 47 ms.
  std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(tv.tv_usec / 1000));
  return text;
}

}  // namespace

void LogLine(std::string_view text) {
  std::string line = Stamp();
  line += ' ';
  // Texts from clients (operator numbers, messages) must not start lines of their own.
  for (char ch : text) line += static_cast<unsigned char>(ch) < 0x20 ? '?' : ch;
  line += '\n';
  std::lock_guard lock(LogMutex());
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

std::string ShortClientId(const ClientId& client) {
  char text[9];
  // Only the first four bytes of the client id are printed, as eight hex digits.
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x", client[0], client[1], client[2], client[3]);
  return text;
}

void LogRequest(std::string_view peer, const ClientId& client, int32_t code,
                std::string_view status, int64_t micros, std::string_view note) {
  std::string line = "peer=";
  line += peer;
  line += " client=" + ShortClientId(client);
  line += " code=" + std::to_string(code);
  line += " status=";
  line += status;
  line += " us=" + std::to_string(micros);
  if (!note.empty()) {
    line += ' ';
    line += note;
  }
  LogLine(line);
}

}  // namespace marlo::topupd
