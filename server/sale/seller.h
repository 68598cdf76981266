// The checks every sale makes of the account selling, before anything else:
// the right account, still active, on an allowed terminal, with its pay password.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/records.h"

#include "server/dispatch.h"
#include "server/sale/accounts.h"

namespace marlo::topupd {

enum class PayPassword {
  NotSent,                 // the sale carries no pay password
  Required,
  RequiredUnlessAutoDeliver,  // marketplace orders of accounts allowed to deliver by themselves
};

// The selling account, or throws Refused. requestAccountId is the account id
// field of the request (0 means the logged-in one).
Account CheckSeller(Connection& c, const Request& request, int64_t requestAccountId,
                    std::string_view fingerprint, std::string_view payDigest,
                    PayPassword payPassword);

// The target a sale names at offset 8 (number, payment account, QQ number,
// card type or goods name), trimmed. A blank one is refused as a wrong number
// (kUnknown), whatever the command: nothing may be booked for no one.
std::string SaleTarget(const AddMoneyRequest& request);

// The logged-in account, checked for the right id and still active (movements
// that carry no terminal or pay password).
Account CheckAccount(Connection& c, const Request& request, int64_t requestAccountId);

}  // namespace marlo::topupd
