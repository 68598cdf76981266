/*
 * Checks that a request may sell from an account. The account must match the login and be active,
 * the terminal must pass the account's list, and the pay password digest must match unless it is
 * exempt. Each failure throws Refused.
 */
#include "server/sale/seller.h"

#include "common/text.h"
#include "server/replies.h"
#include "server/status.h"

namespace marlo::topupd {

Account CheckAccount(Connection& c, const Request& request, int64_t requestAccountId) {
  // A request account id of 0 stands for the logged-in account.
  const int64_t id = requestAccountId == 0 ? request.accountId : requestAccountId;
  if (id != request.accountId) throw Refused(kNotAllowed, "帐号与登录帐号不符");
  auto account = LoadAccount(c, id);
  if (!account || !account->active) throw Refused(kNotAllowed, "该帐号已停用，请与服务商联系");
  return *account;
}

Account CheckSeller(Connection& c, const Request& request, int64_t requestAccountId,
                    std::string_view fingerprint, std::string_view payDigest,
                    PayPassword payPassword) {
  Account account = CheckAccount(c, request, requestAccountId);
  if (RefusesTerminal(account, fingerprint)) {
    throw Refused(kNotAllowed, "该帐号不能在此计算机缴费，请与服务商联系！");
  }
  if (payPassword != PayPassword::NotSent) {
    const std::string digest = Trim(payDigest);
    // An empty digest is accepted only when the caller allows it for auto-deliver accounts and the
    // account has that right.
    const bool exempt = digest.empty() && payPassword == PayPassword::RequiredUnlessAutoDeliver &&
                        account.canAutoDeliver;
    if (!exempt && digest != account.payDigest) throw Refused(kWrongPayPassword, "支付密码错误！");
  }
  return account;
}

std::string SaleTarget(const AddMoneyRequest& request) {
  std::string target = Trim(GetText(request.target));
  if (target.empty()) throw Refused(kUnknown, "该号码不存在！");
  return target;
}

}  // namespace marlo::topupd
