// The way every sale the client numbers (SaleSeq and attempt in its request)
// is served: in one write transaction, a request booked before under the same
// (account, SaleSeq, attempt) gets that booking's reply and books nothing;
// any other runs `book` and, when it booked, keeps its reply for repeats
// (sale_outcomes.h).
// The check and the booking share the writer's turn, so two copies of one
// request arriving together cannot both book.
#pragma once

#include <string>

#include "common/records.h"
#include "server/dispatch.h"
#include "server/fault_point.h"
#include "server/replies.h"
#include "server/sale/sale_outcomes.h"
#include "server/status.h"

namespace marlo::topupd {

// book(Connection&) returns the sale's reply or throws Refused.
template <typename Book>
Reply ServeNumberedSale(Services& services, const Request& request,
                        const AddMoneyRequest& numbered, Book&& book) {
  std::string bytes(reinterpret_cast<const char*>(&request.code), sizeof request.code);
  bytes.append(reinterpret_cast<const char*>(request.body.data()), request.body.size());
  const SaleKey key{request.accountId, numbered.saleSeq, numbered.attempt, RequestDigest(bytes)};
  bool repeat = false;
  Reply reply = SaleTransaction(services, [&](Connection& c) -> AddMoneyReply {
    if (auto kept = KeptOutcome(c, key)) {
      repeat = true;
      return *kept;
    }
    AddMoneyReply booked = book(c);
    if (booked.status == kOk) KeepOutcome(c, key, booked);
    return booked;
  });
  if (repeat) reply.note = "repeat of sale " + std::to_string(key.saleSeq) + "/" +
                           std::to_string(key.attempt) + ", answered as booked";
  return SaleReplyFaultPoint(request.peer, std::move(reply));
}

}  // namespace marlo::topupd
