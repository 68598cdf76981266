// Requests are routed by their command code through a table: each row names
// the handler, the form of its reply, the size of its request record and
// whether it is served before a login. An area of the protocol adds its rows
// from its own handler file (handlers/handlers.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "brevik/client_id.h"
#include "server/services.h"

namespace marlo::topupd {

// How the client reads the reply, which also decides how a request is refused.
enum class ReplyForm {
  Sale,          // the 425-byte AddMoneyReply, result code at offset 0
  StatusRecord,  // result code, then a record (read only after 0)
  Status,        // a result code alone
  Recordset,     // a persisted recordset; refused with an empty reply
  Record,        // a bare record without result code; refused with an empty reply
  None,          // the client reads nothing: never answer
};

struct Request {
  ClientId client{};
  std::string_view peer;
  int32_t code = 0;
  std::span<const uint8_t> body;  // the payload after the command code
  int64_t accountId = 0;          // the logged-in account of the client id, 0 if none
};

struct Reply {
  std::string bytes;
  bool send = true;
  std::string status;  // for the log line
  std::string note;    // for the log line
};

using Handler = Reply (*)(Services&, const Request&);

inline constexpr size_t kAnyBodySize = static_cast<size_t>(-1);

struct Route {
  Handler handler = nullptr;
  ReplyForm form = ReplyForm::Record;
  size_t bodySize = kAnyBodySize;  // exact size of the body after the command code
  bool beforeLogin = false;        // served to a client id without a logged-in account
};

class DispatchTable {
 public:
  void Add(int32_t code, Route route) { routes_[code] = route; }
  const Route* Find(int32_t code) const {
    auto it = routes_.find(code);
    return it == routes_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<int32_t, Route> routes_;
};

// The reply that refuses a request in the form its client reads.
Reply Refusal(ReplyForm form, int32_t status, std::string_view message);

struct Outcome {
  std::string bytes;
  bool send = true;
  bool served = false;    // a known command the client id may use (not a refusal for that)
  bool loggedIn = false;  // the client id has a logged-in account after the request
};

// Runs one request payload (command code and body) and writes its log line.
// Never throws: a handler's failure becomes a refusal.
Outcome Dispatch(const DispatchTable& table, Services& services, const ClientId& client,
                 std::string_view peer, std::span<const uint8_t> payload);

}  // namespace marlo::topupd
