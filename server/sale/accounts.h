// Accounts (tJMYH) as the handlers read them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/db/database.h"

namespace marlo::topupd {

struct Account {
  int64_t id = 0;
  int64_t parentId = 0;
  std::string yyzh;
  std::string loginDigest;
  std::string payDigest;
  std::string xm;
  bool active = false;
  int64_t balanceFen = 0;
  int64_t commissionFen = 0;
  int32_t rebateBp = 0;        // hundredths of a percent
  bool needCheckClient = false;
  std::string clientList;      // CliSnStr
  bool needCode = false;
  bool canReverse = false;
  bool canQueryCustomer = false;
  bool canAutoDeliver = false;
  bool canManageSub = false;
  int32_t maxSubs = 0;
  int32_t checkInterval = 60;
  int32_t minPayPwLen = 0;
  int32_t saleSeq = 0;
  std::string homePage;        // FXSWeb
};

std::optional<Account> LoadAccount(Connection& c, int64_t id);
std::optional<Account> FindAccount(Connection& c, std::string_view yyzh);

// Whether a terminal fingerprint is in a comma-separated list of them.
bool ListHasTerminal(std::string_view list, std::string_view fingerprint);

// Whether the account's check-client setting refuses the terminal. A setting
// without any terminal listed checks nothing: the sub-distributor window turns
// the setting on for every account it saves, list or not.
bool RefusesTerminal(const Account& account, std::string_view fingerprint);

// Whether the account has confirmed the terminal with a verification code.
bool KnowsTerminal(Connection& c, int64_t accountId, std::string_view fingerprint);
void RememberTerminal(Connection& c, int64_t accountId, std::string_view fingerprint);

}  // namespace marlo::topupd
