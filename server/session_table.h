// Which account each client id is logged in as, and the verification codes
// waiting for an answer. A client id stands for one client process: every
// connection of that process (main, customer, message) shares the binding.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "brevik/client_id.h"

namespace marlo::topupd {

class SessionTable {
 public:
  // 0 when the client id has no logged-in account.
  int64_t AccountOf(const ClientId& client) const;
  void Bind(const ClientId& client, int64_t accountId);
  void Unbind(const ClientId& client);

  // A fresh code for a login from a terminal the account has not confirmed;
  // it replaces any earlier code of the client and allows three tries.
  std::string IssueCode(const ClientId& client, int64_t accountId, std::string fingerprint);

  enum class CodeCheck { Accepted, Wrong, NoneIssued };
  // On Accepted the code is used up and *fingerprint is the terminal it confirms.
  CodeCheck CheckCode(const ClientId& client, int64_t accountId, std::string_view code,
                      std::string* fingerprint);

 private:
  struct Pending {
    int64_t accountId = 0;
    std::string fingerprint;
    std::string code;
    int triesLeft = 3;
    int64_t expiresMs = 0;
  };
  mutable std::mutex mutex_;
  std::map<ClientId, int64_t> bound_;
  std::map<ClientId, Pending> pending_;
};

}  // namespace marlo::topupd
