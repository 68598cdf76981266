// Login, verification codes and the small session commands.
#include "common/records.h"
#include "common/text.h"
#include "server/db/config.h"
#include "server/handlers/handlers.h"
#include "server/log.h"
#include "server/replies.h"
#include "server/sale/accounts.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

// Copies the account's rights and settings into the reply, together with the site addresses read
// from configuration; only the home page has a per-account value, and an empty one falls back to
// the HomeURL setting.
void FillLoginReply(Connection& c, const Services& s, const Account& a, LoginReply& r) {
  r.accountId = static_cast<int32_t>(a.id);
  r.checkInterval = a.checkInterval;
  r.canReverse = a.canReverse ? 1 : 0;
  const std::string home = a.homePage.empty() ? ReadConfig(c, "HomeURL") : a.homePage;
  SetComposedText(r.homeUrl, home);
  SetComposedText(r.pickNumUrl, ReadConfig(c, "PickNumURL"));
  SetComposedText(r.oaUrl, ReadConfig(c, "OAURL"));
  SetComposedText(r.tbAddUrl, ReadConfig(c, "TBAddURL"));
  SetComposedText(r.ppAddUrl, ReadConfig(c, "PPAddURL"));
  SetComposedText(r.waterUrl, ReadConfig(c, "WaterURL"));
  SetComposedText(r.powerUrl, ReadConfig(c, "PowerURL"));
  r.canQueryCustomer = a.canQueryCustomer ? 1 : 0;
  r.canAutoDeliver = a.canAutoDeliver ? 1 : 0;
  r.canManageSub = a.canManageSub ? 1 : 0;
  r.saleSeqSeed = a.saleSeq;
  r.minPayPwLen = a.minPayPwLen;
  (void)s;
}

// The checks run in a fixed order, and the first to fail sets the result: unknown or inactive
// account, wrong password digest, refused terminal, then an unknown terminal on an account that
// needs a code. Only the last branch fills the reply's settings.
Reply HandleLogin(Services& s, const Request& rq) {
  const auto req = BodyAs<LoginRequest>(rq);
  const std::string userNo = Trim(GetText(req.userNo));
  // The digest is taken as all bytes of its fixed-size field, untrimmed, and must match the stored
  // loginDigest byte for byte.
  const std::string digest(req.passwordDigest, sizeof req.passwordDigest);
  const std::string fingerprint = Trim(GetRaw(req.fingerprint));

  // Only a successful login replaces the client id's binding: a failed one
  // (anybody may send one with any client id) must not end a session.
  LoginReply reply{};
  // Set before any check, so every result, failed ones included, carries the dialect.
  reply.dialect = s.options.namedDialect ? '1' : '0';
  std::string note;
  s.db.Read([&](Connection& c) {
    auto account = FindAccount(c, userNo);
    if (!account || !account->active) {
      reply.result = kLoginUnknownOrDisabled;
    } else if (digest != account->loginDigest) {
      reply.result = kLoginWrongPassword;
    } else if (RefusesTerminal(*account, fingerprint)) {
      reply.result = kLoginComputerRefused;
    } else if (account->needCode && !KnowsTerminal(c, account->id, fingerprint)) {
      reply.result = kLoginNeedsCode;
      // The account id goes back with result kLoginNeedsCode so the client can send it at offset 4
      // of command 187; the code is issued for this client id and fingerprint.
      reply.accountId = static_cast<int32_t>(account->id);
      const std::string code = s.sessions.IssueCode(rq.client, account->id, fingerprint);
      note = s.options.logVerificationCodes ? " verification code " + code : " verification code sent";
    } else {
      reply.result = kLoginOk;
      FillLoginReply(c, s, *account, reply);
    }
  });
  // Binding happens after the read has finished, and only on kLoginOk, so the failed results leave
  // any existing binding of this client id in place.
  if (reply.result == kLoginOk) s.sessions.Bind(rq.client, reply.accountId);
  // The reply's status is 0 for every outcome; the login result travels in the record.
  Reply r = StatusRecordReply(0, reply);
  r.note = "login user=" + userNo + " result=" + std::to_string(reply.result) + note;
  return r;
}

// Command 187: the code of a login that answered 4, with the account at offset 4.
Reply HandleVerificationCode(Services& s, const Request& rq) {
  const auto req = BodyAs<AddMoneyRequest>(rq);
  const std::string code = Trim(GetText(req.detail1));
  std::string fingerprint;
  // Only an accepted code yields the fingerprint it was issued for. That terminal is then
  // remembered for the account and the client id is bound, as a successful login would do.
  switch (s.sessions.CheckCode(rq.client, req.accountId, code, &fingerprint)) {
    case SessionTable::CodeCheck::Accepted:
      s.db.Write([&](Connection& c) { RememberTerminal(c, req.accountId, fingerprint); });
      s.sessions.Bind(rq.client, req.accountId);
      return SaleReply(SaleRefusal(kOk, "验证成功"));
    case SessionTable::CodeCheck::Wrong:
      return SaleReply(SaleRefusal(1, "验证码错误，请重新输入"));
    // No code issued for this client and account falls through to the expired-code refusal below.
    case SessionTable::CodeCheck::NoneIssued:
      break;
  }
  return SaleReply(SaleRefusal(kNotAllowed, "验证码已失效，请重新登录"));
}

Reply HandleCheckNet(Services&, const Request&) { return StatusReply(kOk); }

Reply HandleManRegInfo(Services& s, const Request&) {
  GetManRegInfoReply reply{};
  reply.dialect = s.options.namedDialect ? 1 : 0;
  return RecordReply(reply);
}

}  // namespace

void RegisterSessionHandlers(DispatchTable& table) {
  table.Add(150, {HandleLogin, ReplyForm::StatusRecord, sizeof(LoginRequest), true});
  table.Add(187, {HandleVerificationCode, ReplyForm::Sale, sizeof(AddMoneyRequest), true});
  table.Add(301, {HandleCheckNet, ReplyForm::Status, 0, false});
  table.Add(313, {HandleManRegInfo, ReplyForm::Record, 0, false});
}

}  // namespace marlo::topupd
