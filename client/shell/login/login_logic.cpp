/*
 * Turns the login window's inputs into a LoginRequest and maps the server's result codes and TLS
 * failure codes to the texts the window shows. It also copies an accepted LoginReply into
 * ClientState. BuildLoginRequest is called before the send, LoginRefusalFor or TlsFailureText
 * after a failed attempt, and ApplyLoginReply only after success.
 */
#include "client/shell/login/login_logic.h"

#include "client/core/state/client_state.h"
#include "common/gbk.h"
#include "common/password_digest.h"
#include "common/text.h"

namespace marlo {

std::optional<LoginRequest> BuildLoginRequest(const QString& userNo, const QString& password, QString* error) {
  // Only the operator number is trimmed; the password keeps its leading and trailing blanks. Both
  // are converted to GBK before any field is filled in.
  const std::string user = Trim(userNo.toStdString());
  const std::optional<std::string> userGbk = ToGbk(user);
  const std::optional<std::string> passwordGbk = ToGbk(password.toStdString());
  if (!userGbk || !passwordGbk) {
    // When both conversions fail, the operator number's text is the one reported.
    if (error) *error = !userGbk ? QStringLiteral("用户名含有无法识别的字符！") : QStringLiteral("密码含有无法识别的字符！");
    return std::nullopt;
  }
  LoginRequest request{};
  request.one = 1;
  if (!SetText(request.userNo, user)) {  // checked above: has a GBK form
    if (error) *error = QStringLiteral("用户名含有无法识别的字符！");
    return std::nullopt;
  }
  // The digest is computed from the GBK bytes of the trimmed number and of the password, with the
  // login key.
  SetFixed(request.passwordDigest, PasswordDigest(*userGbk, *passwordGbk, DigestKey::Login));
  return request;
}

LoginRefusal LoginRefusalFor(int32_t result) {
  switch (result) {
    case kLoginWrongPassword:
      // Only a wrong password sends the focus to the password box; every other refusal, unknown
      // codes included, sends it to the operator number.
      return {QStringLiteral("用户名或密码错误！"), true};
    case kLoginAccountUnknown:
      return {QStringLiteral("该账号不存在或已被禁用，请与服务商联系！"), false};
    case kLoginComputerRefused:
      return {QStringLiteral("该帐号不能在此计算机登入，请与服务商联系！"), false};
    default:
      return {QStringLiteral("登入错误！"), false};
  }
}

QString TlsFailureText(int32_t failure) {
  switch (failure) {
    case 0:
      return {};
    case 1:
      return QStringLiteral("服务器证书不受信任，无法建立安全连接！");
    case 2:
      return QStringLiteral("服务器证书已过期，无法建立安全连接！");
    case 3:
      return QStringLiteral("服务器证书与服务器地址不符，无法建立安全连接！");
    // Code 4 has no case of its own and gets the generic secure-connection text below.
    case 5:
      return QStringLiteral("无法读取CA证书文件，请检查设置！");
    default:
      return QStringLiteral("无法与服务器建立安全连接！");
  }
}

void ApplyLoginReply(const LoginReply& reply, ClientState& state) {
  state.AccountID = reply.accountId;
  // The interval arrives in seconds: 30 becomes 30000 ms.
  state.CheckIntervalMs = reply.checkInterval * 1000;
  state.CanReverse = reply.canReverse != 0;
  state.HomeURL = GetText(reply.homeUrl);
  state.PickNumURL = GetText(reply.pickNumUrl);
  state.OAURL = GetText(reply.oaUrl);
  state.TBAddURL = GetText(reply.tbAddUrl);
  state.PPAddURL = GetText(reply.ppAddUrl);
  state.WaterURL = GetText(reply.waterUrl);
  state.PowerURL = GetText(reply.powerUrl);
  state.CanQueryCustomer = reply.canQueryCustomer != 0;
  state.CanAutoDeliver = reply.canAutoDeliver != 0;
  state.CanManageSub = reply.canManageSub != 0;
  state.Dialect = DialectFromLoginByte(static_cast<uint8_t>(reply.dialect));
  state.SaleSeq = reply.saleSeqSeed;
  state.MinPayPWLen = reply.minPayPwLen;
}

}  // namespace marlo
