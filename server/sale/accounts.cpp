/*
 * Reads accounts from tJMYH into Account values and decides whether an account may sell from a
 * terminal. Both loaders share one column list, so FromRow's indices must follow kColumns in
 * order. Terminals are checked in two ways: against the account's own comma-separated list
 * (RefusesTerminal), and against fingerprints confirmed later, which are kept per account in
 * tJMYH_Terminal.
 */
#include "server/sale/accounts.h"

#include "common/text.h"
#include "server/clock.h"

namespace marlo::topupd {

namespace {

// Ends in a space so that a WHERE clause can be appended directly. Adding a column here means
// shifting the indices in FromRow.
constexpr const char* kColumns =
    "SELECT MainID, ParMainID, YYZH, PW, PayPW, XM, IsActive, ZHJEFen, DiscountMoneyFen, "
    "DiscountBP, IsNeedCheckCli, CliSnStr, IsNeedYZM, CanReverse, IsHaveFindCus, "
    "CanAutoDeliver, CanManageSub, MaxFXS, CheckInterval, MinPayPWLen, SaleSeq, FXSWeb "
    "FROM tJMYH ";

Account FromRow(const Statement& s) {
  Account a;
  a.id = s.Int(0);
  a.parentId = s.Int(1);
  a.yyzh = s.Text(2);
  a.loginDigest = s.Text(3);
  a.payDigest = s.Text(4);
  a.xm = s.Text(5);
  a.active = s.Int(6) != 0;
  a.balanceFen = s.Int(7);
  a.commissionFen = s.Int(8);
  a.rebateBp = static_cast<int32_t>(s.Int(9));
  a.needCheckClient = s.Int(10) != 0;
  a.clientList = s.Text(11);
  a.needCode = s.Int(12) != 0;
  a.canReverse = s.Int(13) != 0;
  a.canQueryCustomer = s.Int(14) != 0;
  a.canAutoDeliver = s.Int(15) != 0;
  a.canManageSub = s.Int(16) != 0;
  a.maxSubs = static_cast<int32_t>(s.Int(17));
  a.checkInterval = static_cast<int32_t>(s.Int(18));
  a.minPayPwLen = static_cast<int32_t>(s.Int(19));
  a.saleSeq = static_cast<int32_t>(s.Int(20));
  a.homePage = s.Text(21);
  return a;
}

}  // namespace

std::optional<Account> LoadAccount(Connection& c, int64_t id) {
  Statement& s = c.Prepare(std::string(kColumns) + "WHERE MainID = ?").BindAll(id);
  if (!s.Step()) return std::nullopt;
  return FromRow(s);
}

std::optional<Account> FindAccount(Connection& c, std::string_view yyzh) {
  Statement& s = c.Prepare(std::string(kColumns) + "WHERE YYZH = ?").BindAll(yyzh);
  if (!s.Step()) return std::nullopt;
  return FromRow(s);
}

bool ListHasTerminal(std::string_view list, std::string_view fingerprint) {
  const std::string wanted = Trim(fingerprint);
  // A blank fingerprint never matches, even when the list holds an empty item, such as the one
  // between two adjacent commas.
  if (wanted.empty()) return false;
  for (const std::string& item : SplitText(list, ",")) {
    if (Trim(item) == wanted) return true;
  }
  return false;
}

bool RefusesTerminal(const Account& account, std::string_view fingerprint) {
  // An account with the check off, or with the check on but an empty or blank list, accepts any
  // terminal. Only a nonblank list refuses a fingerprint it lacks.
  return account.needCheckClient && !Trim(account.clientList).empty() &&
         !ListHasTerminal(account.clientList, fingerprint);
}

bool KnowsTerminal(Connection& c, int64_t accountId, std::string_view fingerprint) {
  return c.QueryInt("SELECT 1 FROM tJMYH_Terminal WHERE tJMYH_MainID = ? AND Fingerprint = ?",
                    accountId, fingerprint)
      .has_value();
}

void RememberTerminal(Connection& c, int64_t accountId, std::string_view fingerprint) {
  c.Exec("INSERT OR IGNORE INTO tJMYH_Terminal(tJMYH_MainID, Fingerprint, FirstTime) "
         "VALUES(?, ?, ?)",
         accountId, fingerprint, LocalTimeText());
}

}  // namespace marlo::topupd
