/*
 * Keeps each client id's login binding and pending verification code in two maps under one mutex,
 * and mirrors bindings into the tLoginBinding table once Persist has supplied a database.
 * AccountOf, Bind and Unbind change the maps under the lock and call Store only after releasing
 * it, so a database write that waits never blocks other lookups. Expiry is lazy: an old binding is
 * dropped when it is next looked up, and stale rows are deleted only when Persist loads the table.
 */
#include "server/session_table.h"

#include <random>

#include "server/clock.h"
#include "server/db/database.h"

namespace marlo::topupd {

namespace {

// Codes expire ten minutes after issue, and CheckCode then treats them as never issued.
constexpr int64_t kCodeLifetimeMs = 10 * 60 * 1000;
// A use is written to the database at most this often per binding: the
// expiry needs no more precision, and sales need no extra writes.
constexpr int64_t kStoreUseEveryMs = 10 * 60 * 1000;

constexpr const char* kBindingTable =
    "CREATE TABLE IF NOT EXISTS tLoginBinding("
    " ClientID BLOB PRIMARY KEY, tJMYH_MainID INTEGER NOT NULL, LastUsedMs INTEGER NOT NULL)";

// Six digits, each drawn from std::random_device, so a code is one of the 1,000,000 strings from
// 000000 to 999999.
std::string RandomCode() {
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 9);
  std::string code(6, '0');
  for (char& c : code) c = static_cast<char>('0' + digit(device));
  return code;
}

}  // namespace

SessionTable::SessionTable(int64_t (*now)()) : now_(now) {}

int64_t SessionTable::Now() const { return now_ != nullptr ? now_() : NowMs(); }

void SessionTable::Persist(Database& db) {
  // Rows last used more than a day before now are deleted rather than loaded.
  const int64_t oldest = Now() - kBindingLifetimeMs;
  std::map<ClientId, Binding> alive;
  db.Write([&](Connection& c) {
    c.ExecScript(kBindingTable);
    c.Exec("DELETE FROM tLoginBinding WHERE LastUsedMs < ?", oldest);
    Statement& s = c.Prepare("SELECT ClientID, tJMYH_MainID, LastUsedMs FROM tLoginBinding");
    // Reset first so stepping starts from the beginning of the result.
    s.Reset();
    while (s.Step()) {
      const std::string id = s.Text(0);
      ClientId client{};
      // A ClientID blob of the wrong length cannot be a client id and is skipped.
      if (id.size() != client.size()) continue;
      std::copy(id.begin(), id.end(), client.begin());
      // The last use and the last stored use both start at the stored time, so after a restart the
      // first write comes only ten minutes later.
      alive[client] = Binding{s.Int(1), s.Int(2), s.Int(2)};
    }
  });
  // Rows are gathered outside the lock and merged in afterwards; insert leaves any binding already
  // in memory for the same client as it is.
  std::lock_guard lock(mutex_);
  db_ = &db;
  bound_.insert(alive.begin(), alive.end());
}

// Writes the binding (or its end, for nullptr) to the database, if any.
// Called without the table's lock: the write may wait for a sale's commit.
void SessionTable::Store(const ClientId& client, const Binding* binding) {
  // Before Persist there is no database, and bindings live only in memory.
  if (db_ == nullptr) return;
  const std::string_view id(reinterpret_cast<const char*>(client.data()), client.size());
  db_->Write([&](Connection& c) {
    Statement& s = binding != nullptr
                       ? c.Prepare("INSERT OR REPLACE INTO tLoginBinding VALUES(?, ?, ?)")
                       : c.Prepare("DELETE FROM tLoginBinding WHERE ClientID = ?");
    s.Reset();
    s.BindBlob(1, id);
    if (binding != nullptr) {
      s.Bind(2, binding->accountId);
      s.Bind(3, binding->lastUsedMs);
    }
    s.Run();
  });
}

int64_t SessionTable::AccountOf(const ClientId& client) {
  const int64_t now = Now();
  Binding stored;
  bool expired = false;
  {
    std::lock_guard lock(mutex_);
    auto it = bound_.find(client);
    if (it == bound_.end()) return 0;
    // A binding unused for more than a day is erased and its row deleted, and the lookup reports
    // no account.
    if (now - it->second.lastUsedMs > kBindingLifetimeMs) {
      bound_.erase(it);
      expired = true;
    } else {
      it->second.lastUsedMs = now;
      // Within ten minutes of the last stored use only memory changes: after a bind at minute 0,
      // uses at 4 and 9 write nothing, and a use at 11 writes again.
      if (now - it->second.storedUseMs < kStoreUseEveryMs) return it->second.accountId;
      it->second.storedUseMs = now;
      // A copy is taken so Store can run after the lock is released.
      stored = it->second;
    }
  }
  Store(client, expired ? nullptr : &stored);
  return expired ? 0 : stored.accountId;
}

void SessionTable::Bind(const ClientId& client, int64_t accountId) {
  const Binding b{accountId, Now(), Now()};
  {
    std::lock_guard lock(mutex_);
    // A new login replaces any earlier binding of the client and drops its pending code.
    bound_[client] = b;
    pending_.erase(client);
  }
  Store(client, &b);
}

void SessionTable::Unbind(const ClientId& client) {
  {
    std::lock_guard lock(mutex_);
    // Nothing is written when the client was not bound.
    if (bound_.erase(client) == 0) return;
  }
  Store(client, nullptr);
}

std::string SessionTable::IssueCode(const ClientId& client, int64_t accountId,
                                    std::string fingerprint) {
  Pending p;
  p.accountId = accountId;
  p.fingerprint = std::move(fingerprint);
  p.code = RandomCode();
  p.expiresMs = Now() + kCodeLifetimeMs;
  std::lock_guard lock(mutex_);
  // Replacing the entry also resets triesLeft to three.
  pending_[client] = p;
  return p.code;
}

SessionTable::CodeCheck SessionTable::CheckCode(const ClientId& client, int64_t accountId,
                                                std::string_view code, std::string* fingerprint) {
  std::lock_guard lock(mutex_);
  auto it = pending_.find(client);
  // A missing code, an expired one, or one issued for another account is erased and reported as
  // NoneIssued, so a code cannot log in a different account.
  if (it == pending_.end() || it->second.accountId != accountId ||
      it->second.expiresMs < Now()) {
    if (it != pending_.end()) pending_.erase(it);
    return CodeCheck::NoneIssued;
  }
  if (it->second.code != code) {
    // Each wrong code uses up a try; the third wrong answer erases the entry, and later answers
    // get NoneIssued.
    if (--it->second.triesLeft <= 0) pending_.erase(it);
    return CodeCheck::Wrong;
  }
  if (fingerprint != nullptr) *fingerprint = it->second.fingerprint;
  // A correct code is erased so it cannot be used twice.
  pending_.erase(it);
  return CodeCheck::Accepted;
}

}  // namespace marlo::topupd
