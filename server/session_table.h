// Which account each client id is logged in as, and the verification codes
// waiting for an answer. A client id stands for one client process: every
// connection of that process (main, customer, message) shares the binding.
// Bindings are kept in the database too, so that a restarted server still
// knows its counters; a binding unused for a day ends.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "brevik/client_id.h"

namespace marlo::topupd {

class Database;

class SessionTable {
 public:
  static constexpr int64_t kBindingLifetimeMs = 24LL * 3600 * 1000;

  // now: the clock in milliseconds since the epoch (tests pass their own).
  explicit SessionTable(int64_t (*now)() = nullptr);

  // Keeps bindings in db from now on and takes up those it holds that are
  // still alive. db must outlive the table's use.
  void Persist(Database& db);

  // 0 when the client id has no logged-in account; a use keeps the binding alive.
  int64_t AccountOf(const ClientId& client);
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
  struct Binding {
    int64_t accountId = 0;
    int64_t lastUsedMs = 0;
    int64_t storedUseMs = 0;  // the last use written to the database
  };
  int64_t Now() const;
  void Store(const ClientId& client, const Binding* binding);

  int64_t (*now_)();
  Database* db_ = nullptr;
  mutable std::mutex mutex_;
  std::map<ClientId, Binding> bound_;
  std::map<ClientId, Pending> pending_;
};

}  // namespace marlo::topupd
