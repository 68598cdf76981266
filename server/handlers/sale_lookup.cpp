// Command 320: the logged-in account's sale numbered SaleSeq and attempt
// (offsets 420 and 63 of an AddMoneyRequest) made from the terminal whose
// fingerprint is at offset 64, for a client that sent the sale but never
// learned its outcome. The reply is an AddMoneyReply: status 0 found
// (offset 4 the amount charged, 9 the balance after it, 18 the record's
// TypeName, 119 its carrier state as decimal text, 220 its MainID), 1 no such
// sale was booked.
#include <string>

#include "common/records.h"
#include "common/text.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"
#include "server/sale/sale_outcomes.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

constexpr int32_t kSaleNotBooked = 1;

Reply HandleFindSale(Services& s, const Request& rq) {
  const auto req = BodyAs<AddMoneyRequest>(rq);
  if (req.accountId != 0 && req.accountId != rq.accountId) {
    return SaleReply(SaleRefusal(kNotAllowed, "帐号与登录帐号不符"));
  }
  const SaleKey key{rq.accountId, req.saleSeq, req.attempt, {}};
  const std::string fingerprint = Trim(GetRaw(req.fingerprint));
  const auto found =
      s.db.Read([&](Connection& c) { return FindBookedSale(c, key, fingerprint); });
  AddMoneyReply reply{};
  if (!found) {
    reply.status = kSaleNotBooked;
    return SaleReply(reply);
  }
  reply.status = kOk;
  reply.value = static_cast<int32_t>(found->chargedFen);
  reply.balance = static_cast<int32_t>(found->balanceFen);
  reply.recordId = static_cast<int32_t>(found->recordId);
  SetComposedText(reply.text1, found->typeName);
  SetComposedText(reply.text2, std::to_string(found->state));
  return SaleReply(reply);
}

}  // namespace

void RegisterSaleLookupHandlers(DispatchTable& table) {
  table.Add(320, {HandleFindSale, ReplyForm::Sale, sizeof(AddMoneyRequest), false});
}

}  // namespace marlo::topupd
