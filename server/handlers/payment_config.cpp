// GetJFConfigInfo (304): the settings of the caller's account that bear on its
// payments, in a GetJFConfigInfoRequest-sized record after the status:
//   0 the same-number minutes, 4 the account id, 8 the operator number,
//   59 the balance (fen), 128 the account's name, 189 the client's home page,
//   311 the commission earned (fen), 315 the rebate (hundredths of a percent),
//   319 the network check interval (seconds).
// Nothing in the counter program reads it; it is here for tools.
#include "common/records.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"
#include "server/sale/accounts.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

Reply HandlePaymentConfig(Services& s, const Request& rq) {
  const auto req = BodyAs<GetJFConfigInfoRequest>(rq);
  if (req.accountId != rq.accountId) return StatusReply(kNotAllowed, "another account");
  const auto account = s.db.Read([&](Connection& c) { return LoadAccount(c, rq.accountId); });
  if (!account) return StatusReply(kNotAllowed, "no such account");
  GetJFConfigInfoRequest reply{};
  reply.itemId = s.options.sameNumberMinutes;
  reply.accountId = static_cast<int32_t>(account->id);
  SetComposedText(reply.target, account->yyzh);
  reply.amount = static_cast<int32_t>(account->balanceFen);
  SetComposedText(reply.detail1, account->xm);
  SetComposedText(reply.detail2, account->homePage);
  reply.customerBalance = static_cast<int32_t>(account->commissionFen);
  reply.kind = account->rebateBp;
  reply.subKind = account->checkInterval;
  return StatusRecordReply(kOk, reply);
}

}  // namespace

void RegisterPaymentConfigHandlers(DispatchTable& table) {
  table.Add(304, {HandlePaymentConfig, ReplyForm::StatusRecord, sizeof(GetJFConfigInfoRequest),
                  false});
}

}  // namespace marlo::topupd
