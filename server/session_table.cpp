#include "server/session_table.h"

#include <random>

#include "server/clock.h"

namespace marlo::topupd {

namespace {

constexpr int64_t kCodeLifetimeMs = 10 * 60 * 1000;

std::string RandomCode() {
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 9);
  std::string code(6, '0');
  for (char& c : code) c = static_cast<char>('0' + digit(device));
  return code;
}

}  // namespace

int64_t SessionTable::AccountOf(const ClientId& client) const {
  std::lock_guard lock(mutex_);
  auto it = bound_.find(client);
  return it == bound_.end() ? 0 : it->second;
}

void SessionTable::Bind(const ClientId& client, int64_t accountId) {
  std::lock_guard lock(mutex_);
  bound_[client] = accountId;
  pending_.erase(client);
}

void SessionTable::Unbind(const ClientId& client) {
  std::lock_guard lock(mutex_);
  bound_.erase(client);
}

std::string SessionTable::IssueCode(const ClientId& client, int64_t accountId,
                                    std::string fingerprint) {
  Pending p;
  p.accountId = accountId;
  p.fingerprint = std::move(fingerprint);
  p.code = RandomCode();
  p.expiresMs = NowMs() + kCodeLifetimeMs;
  std::lock_guard lock(mutex_);
  pending_[client] = p;
  return p.code;
}

SessionTable::CodeCheck SessionTable::CheckCode(const ClientId& client, int64_t accountId,
                                                std::string_view code, std::string* fingerprint) {
  std::lock_guard lock(mutex_);
  auto it = pending_.find(client);
  if (it == pending_.end() || it->second.accountId != accountId ||
      it->second.expiresMs < NowMs()) {
    if (it != pending_.end()) pending_.erase(it);
    return CodeCheck::NoneIssued;
  }
  if (it->second.code != code) {
    if (--it->second.triesLeft <= 0) pending_.erase(it);
    return CodeCheck::Wrong;
  }
  if (fingerprint != nullptr) *fingerprint = it->second.fingerprint;
  pending_.erase(it);
  return CodeCheck::Accepted;
}

}  // namespace marlo::topupd
