// The outcome of every booked sale the client numbered, kept under its
// (account, SaleSeq, attempt): the same request coming again (the client
// retrying after a lost reply) gets the reply it was given the first time,
// and nothing is booked twice. SaleSeq 0 numbers nothing. A refused sale is
// not kept, so the same request again is judged afresh; the duplicate-order
// guard's resubmission raises the attempt and is a new sale.
//
// Only the same request is a repeat: two counters logged in to one account
// draw their SaleSeq from the same seed, so their different sales may carry
// the same numbers. The request's bytes (which hold the terminal's
// fingerprint) are kept as a digest and must match too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/records.h"
#include "server/db/database.h"

namespace marlo::topupd {

struct SaleKey {
  int64_t accountId = 0;
  int32_t saleSeq = 0;
  int32_t attempt = 0;
  std::string requestDigest;  // RequestDigest of the command code and body; empty for look-ups
};

// MD5 of every byte of the request, in hex.
std::string RequestDigest(std::string_view request);

// Creates the table of kept outcomes when the database has none yet.
void EnsureSaleOutcomes(Database& db);

// The reply given when the sale under key was booked, if it was.
std::optional<AddMoneyReply> KeptOutcome(Connection& c, const SaleKey& key);

// Keeps a booked sale's reply (its recordId names the sale's record).
void KeepOutcome(Connection& c, const SaleKey& key, const AddMoneyReply& reply);

// The sale's record as it stands now; of the sales under the key, the one
// made from the terminal with that fingerprint.
struct BookedSale {
  int64_t recordId = 0;
  int64_t chargedFen = 0;
  int64_t balanceFen = 0;  // the balance right after the sale
  std::string typeName;
  int32_t state = 0;       // Type: -1 failed, 0 waiting, 1 at the carrier, 4 done
};
std::optional<BookedSale> FindBookedSale(Connection& c, const SaleKey& key,
                                         const std::string& fingerprint);

}  // namespace marlo::topupd
