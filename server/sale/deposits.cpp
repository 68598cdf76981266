/*
 * Books money into or out of an account outside a sale: it adjusts the balance and writes one
 * tCZRecord row carrying the balance after the change.
 */
#include "server/sale/deposits.h"

#include "server/clock.h"
#include "server/replies.h"
#include "server/status.h"

namespace marlo::topupd {

Booking BookDeposit(Connection& c, int64_t accountId, int64_t fen, DepositKind kind,
                    const std::string& typeName, const std::string& memo) {
  // The guard refuses a change that would leave the balance below zero; for example, fen -500
  // against a balance of 300 changes no row.
  c.Exec("UPDATE tJMYH SET ZHJEFen = ZHJEFen + ?1 WHERE MainID = ?2 AND ZHJEFen + ?1 >= 0", fen,
         accountId);
  if (c.Changes() != 1) throw Refused(kBalanceShort, "账户余额不足！");
  Statement& s =
      c.Prepare("SELECT ZHJEFen, ParMainID, XM FROM tJMYH WHERE MainID = ?").BindAll(accountId);
  // Re-reading after the update gives the record the new balance, along with the account's current
  // parent and XM.
  s.Step();
  const int64_t balance = s.Int(0);
  const int64_t parentId = s.Int(1);
  const std::string xm = s.Text(2);
  c.Exec("INSERT INTO tCZRecord(tJMYH_MainID, ParMainID, CZKind, CZJEFen, ZHYEFen, TypeName, "
         "CZRQ, XM, Memo) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
         accountId, parentId, static_cast<int>(kind), fen, balance, typeName, LocalTimeText(), xm,
         memo);
  return Booking{c.LastInsertId(), fen, balance};
}

}  // namespace marlo::topupd
