// Result codes the server puts at offset 0 of its replies. 0 to 31 are the
// codes the counter program explains to the operator; 11 and above 39 are the
// server's own, which the program shows as a number with the server's message.
#pragma once

#include <cstdint>

namespace marlo::topupd {

enum Status : int32_t {
  kOk = 0,
  kCarrierShort = 2,        // the network's float at the carrier cannot cover the top-up
  kBalanceShort = 3,        // the account's balance cannot cover the sale
  kCarrierUnsupported = 6,  // no carrier for the number, or its payments are off
  kCarrierDown = 7,         // the carrier's gateway does not answer
  kSameNumber = 8,          // the same target again within the configured minutes
  kAlreadyReversed = 9,
  kNotAllowed = 10,         // not from this terminal / not this account's / nothing to reverse
  kWrongPayPassword = 11,
  kItemDisabled = 20,       // the item, card type, business type or goods is not on sale
  kUnknown = 21,            // no such number, card or sub-distributor
  kTaken = 22,              // number sold or in auction, name in use, card used
  kNoCommission = 23,
  kAmountMismatch = 30,
  kSoldOut = 31,            // card stock, goods stock or sub-distributor quota exhausted
  kBadRequest = 40,         // a record whose fields make no sense
  kNotLoggedIn = 41,
  kServerError = 42,
};

// Login results at offset 0 of the login reply.
enum LoginOutcome : int32_t {
  kLoginOk = 0,
  kLoginWrongPassword = 1,
  kLoginUnknownOrDisabled = 2,
  kLoginComputerRefused = 3,
  kLoginNeedsCode = 4,
};

}  // namespace marlo::topupd
