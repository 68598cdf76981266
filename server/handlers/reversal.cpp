// Command 1: the reversal of a payment. The whole amount goes back to the
// account, once; a failed top-up has been refunded already and cannot be.
#include "common/records.h"
#include "common/text.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"
#include "server/sale/ledger.h"
#include "server/sale/seller.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

Reply HandleReversal(Services& s, const Request& rq) {
  const auto req = BodyAs<FXMoneyRequest>(rq);
  return SaleTransaction(s, [&](Connection& c) {
    const Account account = CheckAccount(c, rq, req.accountId);
    if (!account.canReverse) throw Refused(kNotAllowed, "该帐号没有返销权限");
    Statement& r = c.Prepare(
                         "SELECT tJMYH_MainID, TrjnType, Type, IsFX, JFJEFen FROM tJFRecord "
                         "WHERE MainID = ?")
                       .BindAll(int64_t{req.recordId});
    // Nothing of another account is reversible from here, not even its existence.
    if (!r.Step() || r.Int(0) != account.id || r.Int(1) != 0) {
      throw Refused(kNotAllowed, "该缴费流水已无可返销金额！");
    }
    const int64_t state = r.Int(2);
    const bool reversed = r.Int(3) != 0;
    const int64_t paid = -r.Int(4);
    if (reversed) throw Refused(kAlreadyReversed, "该流水已冲正，不能返销！");
    if (state == -1 || paid <= 0 || req.amount != paid) {
      throw Refused(kNotAllowed, "该缴费流水已无可返销金额！");
    }
    const Booking booking = BookReturn(c, req.recordId, 1, "返销",
                                       "返销流水 " + std::to_string(req.recordId));
    c.Exec("UPDATE tJFRecord SET IsFX = 1 WHERE MainID = ?", int64_t{req.recordId});
    return SaleDone(booking, "返销完成");
  });
}

}  // namespace

void RegisterReversalHandlers(DispatchTable& table) {
  table.Add(1, {HandleReversal, ReplyForm::Sale, sizeof(FXMoneyRequest), false});
}

}  // namespace marlo::topupd
