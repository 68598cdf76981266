// An agent's sub-distributors: add (15), change (17) and move money into or
// out of one's balance (16). Only accounts with the sub-distributor right,
// and only for their own sub-distributors.
#include "common/password_digest.h"
#include "common/records.h"
#include "common/text.h"
#include "server/clock.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"
#include "server/sale/deposits.h"
#include "server/sale/seller.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

// The trimmed fields of an add or change request. rebateBp is kept between 0 and the agent's own
// rebate, and never above 10000.
struct SubFields {
  std::string yyzh, pw, xm, lxdh, dz, cliSnStr, identNo, frdb, gszch, dplx, wdweb, qqNum, tbNum,
      msnNum, fxsWeb;
  int32_t rebateBp = 0;
  bool active = false, checkClient = false, findCustomer = false;
};

// The request's fields, checked against the agent; throws Refused.
SubFields ReadSubFields(const AddFXSRequest& r, const Account& agent) {
  SubFields f;
  f.yyzh = Trim(GetText(r.yyzh));
  // The password and client serial text are taken raw, not through the text conversion the other
  // fields use.
  f.pw = Trim(GetRaw(r.password));
  f.xm = Trim(GetText(r.xm));
  f.lxdh = Trim(GetText(r.lxdh));
  f.dz = Trim(GetText(r.dz));
  f.cliSnStr = Trim(GetRaw(r.cliSnStr));
  f.identNo = Trim(GetText(r.identNo));
  f.frdb = Trim(GetText(r.frdb));
  f.gszch = Trim(GetText(r.gszch));
  f.dplx = Trim(GetText(r.dplx));
  f.wdweb = Trim(GetText(r.wdweb));
  f.qqNum = Trim(GetText(r.qqNum));
  f.tbNum = Trim(GetText(r.tbNum));
  f.msnNum = Trim(GetText(r.msnNum));
  f.fxsWeb = Trim(GetText(r.fxsWeb));
  f.rebateBp = r.rebate;
  f.active = r.active != 0;
  f.checkClient = r.checkClient != 0;
  f.findCustomer = r.findCustomer != 0;
  // These checks run after trimming, so a field of spaces only counts as empty.
  if (f.yyzh.empty()) throw Refused(kBadRequest, "请输入分销商账号");
  if (f.pw.empty()) throw Refused(kBadRequest, "请输入密码");
  if (f.xm.empty()) throw Refused(kBadRequest, "请输入联系人");
  if (f.rebateBp < 0 || f.rebateBp > 10000) throw Refused(kAmountMismatch, "返点输入错误");
  // A sub-distributor's rebate comes out of its agent's.
  if (f.rebateBp > agent.rebateBp) throw Refused(kAmountMismatch, "返点不能高于上级返点");
  return f;
}

// CheckAccount first, then the right to manage sub-distributors; every sub-distributor command
// goes through here before touching any row.
Account CheckManager(Connection& c, const Request& rq, int64_t requestAccountId) {
  Account agent = CheckAccount(c, rq, requestAccountId);
  if (!agent.canManageSub) throw Refused(kNotAllowed, "该帐号没有下级管理权限");
  return agent;
}

Account LoadSub(Connection& c, const Account& agent, int64_t subId) {
  auto sub = LoadAccount(c, subId);
  // A missing account and one belonging to another agent get the same refusal, so an agent cannot
  // tell whether another agent's sub-distributor exists.
  if (!sub || sub->parentId != agent.id) throw Refused(kUnknown, "该分销商不存在");
  return *sub;
}

// exceptId leaves the account's own row out, so a change that keeps the same YYZH passes; adding
// passes 0.
void CheckNameFree(Connection& c, const std::string& yyzh, int64_t exceptId) {
  if (c.QueryInt("SELECT MainID FROM tJMYH WHERE YYZH = ? AND MainID <> ?", yyzh, exceptId)) {
    throw Refused(kTaken, "该帐号已存在");
  }
}

// A new sub-distributor starts active (the window sends the flag of a blank
// row) with an empty pay password, which it then changes itself.
Reply HandleAddSub(Services& s, const Request& rq) {
  const auto req = BodyAs<AddFXSRequest>(rq);
  return SaleTransaction(s, [&](Connection& c) {
    // Every check runs inside the transaction before the insert, so a refusal writes nothing.
    const Account agent = CheckManager(c, rq, req.id);
    const SubFields f = ReadSubFields(req, agent);
    CheckNameFree(c, f.yyzh, 0);
    const int64_t subs = *c.QueryInt("SELECT count(*) FROM tJMYH WHERE ParMainID = ?", agent.id);
    // With maxSubs 5 and 5 existing sub-distributors, count 5 >= 5 refuses; the fifth was still
    // allowed when 4 existed.
    if (subs >= agent.maxSubs) throw Refused(kSoldOut, "下级分销商数量已达上限");
    // The pay digest is of an empty password keyed on the account name in GBK, or on the name as
    // received when it has no GBK form.
    const std::string payDigest =
        PasswordDigest(ToGbk(f.yyzh).value_or(f.yyzh), "", DigestKey::Pay);
    // IsActive is written as a literal 1, whatever the request's flag says. CanReverse,
    // CheckInterval and MinPayPWLen are copied from the agent, not from the request.
    c.Exec("INSERT INTO tJMYH(ParMainID, YYZH, PW, PayPW, XM, LXDH, DZ, IsActive, DiscountBP, "
           "IsNeedCheckCli, CliSnStr, IdentNo, FRDB, GSZCH, DPLX, WDWEB, QQNum, TBNum, MSNNum, "
           "IsHaveFindCus, FXSWeb, CanReverse, CheckInterval, MinPayPWLen, CreateTime) "
           "VALUES(?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           agent.id, f.yyzh, f.pw, payDigest, f.xm, f.lxdh, f.dz, f.rebateBp,
           f.checkClient ? 1 : 0, f.cliSnStr, f.identNo, f.frdb, f.gszch, f.dplx, f.wdweb,
           f.qqNum, f.tbNum, f.msnNum, f.findCustomer ? 1 : 0, f.fxsWeb, agent.canReverse ? 1 : 0,
           agent.checkInterval, agent.minPayPwLen, LocalTimeText());
    // No money moves, so the booking carries the new MainID and the agent's unchanged balance.
    return SaleDone(Booking{c.LastInsertId(), 0, agent.balanceFen}, "添加成功");
  });
}

Reply HandleUpdateSub(Services& s, const Request& rq) {
  const auto req = BodyAs<UpdateFXSRequest>(rq);
  return SaleTransaction(s, [&](Connection& c) {
    const Account agent = CheckManager(c, rq, 0);
    const Account sub = LoadSub(c, agent, req.id);
    const SubFields f = ReadSubFields(req, agent);
    CheckNameFree(c, f.yyzh, sub.id);
    // PayPW, CanReverse, CheckInterval, MinPayPWLen and ParMainID are not in this update, so a
    // change keeps them as they were.
    c.Exec("UPDATE tJMYH SET YYZH = ?, PW = ?, XM = ?, LXDH = ?, DZ = ?, IsActive = ?, "
           "DiscountBP = ?, IsNeedCheckCli = ?, CliSnStr = ?, IdentNo = ?, FRDB = ?, GSZCH = ?, "
           "DPLX = ?, WDWEB = ?, QQNum = ?, TBNum = ?, MSNNum = ?, IsHaveFindCus = ?, FXSWeb = ? "
           "WHERE MainID = ?",
           f.yyzh, f.pw, f.xm, f.lxdh, f.dz, f.active ? 1 : 0, f.rebateBp, f.checkClient ? 1 : 0,
           f.cliSnStr, f.identNo, f.frdb, f.gszch, f.dplx, f.wdweb, f.qqNum, f.tbNum, f.msnNum,
           f.findCustomer ? 1 : 0, f.fxsWeb, sub.id);
    return SaleDone(Booking{sub.id, 0, agent.balanceFen}, "修改成功");
  });
}

// A positive amount moves money from the agent to the sub-distributor, a
// negative one back.
Reply HandleSubTopUp(Services& s, const Request& rq) {
  const auto req = BodyAs<FXSAddMoneyRequest>(rq);
  return SaleTransaction(s, [&](Connection& c) {
    const Account agent = CheckManager(c, rq, req.accountId);
    const Account sub = LoadSub(c, agent, req.subId);
    const std::string named = Trim(GetText(req.yyzh));
    // The name is optional; when given it must match the loaded sub-distributor, and a mismatch
    // gives the same refusal as a missing one.
    if (!named.empty() && named != sub.yyzh) throw Refused(kUnknown, "该分销商不存在");
    if (req.amount == 0) throw Refused(kAmountMismatch, "请输入金额");
    const int64_t amount = req.amount;
    const std::string note = Trim(GetText(req.note));
    Booking agentSide;
    Booking subSide;
    // In either direction the side that loses money is booked first. For example, 500 takes 500
    // from the agent and then gives 500 to the sub-distributor, while -300 takes 300 from the
    // sub-distributor and then gives 300 back to the agent.
    if (amount > 0) {
      agentSide = BookDeposit(c, agent.id, -amount, kSubTransfer, "给下级充值", sub.yyzh + " " + note);
      subSide = BookDeposit(c, sub.id, amount, kSubTransfer, "上级充值", note);
    } else {
      subSide = BookDeposit(c, sub.id, amount, kSubTransfer, "上级扣款", note);
      agentSide = BookDeposit(c, agent.id, -amount, kSubTransfer, "下级退款", sub.yyzh + " " + note);
    }
    // Offset 4 carries the sub-distributor's new balance, which its list shows.
    return SaleDone(Booking{agentSide.recordId, subSide.balanceFen, agentSide.balanceFen}, "充值成功");
  });
}

}  // namespace

void RegisterSubDistributorHandlers(DispatchTable& table) {
  // The three commands share the Sale reply form and differ only in their request record.
  table.Add(15, {HandleAddSub, ReplyForm::Sale, sizeof(AddFXSRequest), false});
  table.Add(16, {HandleSubTopUp, ReplyForm::Sale, sizeof(FXSAddMoneyRequest), false});
  table.Add(17, {HandleUpdateSub, ReplyForm::Sale, sizeof(UpdateFXSRequest), false});
}

}  // namespace marlo::topupd
