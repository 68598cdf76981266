// The server's log: one line per event on stderr, written whole under a lock
// so that lines of different connections never interleave.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "brevik/client_id.h"

namespace marlo::topupd {

void LogLine(std::string_view text);

// The line of one request: who asked, what, the outcome and how long it took.
// status is the reply's result code, or a word for replies that carry none.
void LogRequest(std::string_view peer, const ClientId& client, int32_t code,
                std::string_view status, int64_t micros, std::string_view note = {});

// The first four bytes of a client id in hex: enough to tell clients apart in a log.
std::string ShortClientId(const ClientId& client);

}  // namespace marlo::topupd
