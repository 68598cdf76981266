/*
 * Checks and encodes a password change for the server. CheckPasswordChange runs its checks in a
 * fixed order and returns only the first one that fails. BuildEditPwRequest does no checks of its
 * own, so the window runs the checks first and builds the request only after they pass. It
 * converts the texts to GBK and digests them with the user number. PasswordChangeResultText turns
 * the server's return code into the text of the closing box.
 */
#include "client/records/account/password_change.h"

#include "common/gbk.h"
#include "common/password_digest.h"
#include "common/text.h"

namespace marlo {

namespace {

// Whitespace-only text counts as blank, so "   " is treated the same as an empty edit.
bool Blank(const QString& text) { return Trim(text.toStdString()).empty(); }

}  // namespace

std::optional<PasswordProblem> CheckPasswordChange(PasswordMode mode, const PasswordEntry& entry,
                                                   const PasswordRules& rules) {
  const bool login = mode == PasswordMode::Login;
  // An empty old pay password is allowed: an account may not have one yet.
  if (login && Blank(entry.oldPassword)) return PasswordProblem{QStringLiteral("请输入旧密码！"), PasswordField::Old};
  if (Blank(entry.newPassword)) return PasswordProblem{QStringLiteral("请输入新密码！"), PasswordField::New};
  if (Blank(entry.again))
    return PasswordProblem{QStringLiteral("为保证密码的准确，请输入两此您的新密码！"), PasswordField::Again};
  // The two entries are compared after trimming, so "abc " and "abc" count as the same.
  if (Trim(entry.newPassword.toStdString()) != Trim(entry.again.toStdString()))
    return PasswordProblem{QStringLiteral("对不起，两次输入的新密码不一致！"), PasswordField::New};
  // The server never sees the old login password: it is checked here.
  if (login && entry.oldPassword.toStdString() != rules.loginPassword)
    return PasswordProblem{QStringLiteral("对不起，您输入的旧密码不正确！"), PasswordField::Old};
  // The length is counted in QString units of the new text as typed, untrimmed. With minPayLength
  // 6, "12345" fails with "请输入至少6位的支付密码！" and the focus goes to the new edit. A minimum of 0 turns
  // this check off.
  if (!login && rules.minPayLength > 0 && entry.newPassword.size() < rules.minPayLength)
    return PasswordProblem{
        QStringLiteral("请输入至少") + QString::number(rules.minPayLength) + QStringLiteral("位的支付密码！"),
        PasswordField::New};
  return std::nullopt;
}

std::optional<EditPwRequest> BuildEditPwRequest(PasswordMode mode, const PasswordEntry& entry, int32_t accountId,
                                                const std::string& userNo, QString* error) {
  // All three texts are converted in both modes. If any one of them cannot be converted, the whole
  // request is refused, even when that text is not digested in the current mode.
  const std::optional<std::string> user = ToGbk(userNo);
  const std::optional<std::string> oldPassword = ToGbk(entry.oldPassword.toStdString());
  const std::optional<std::string> newPassword = ToGbk(entry.newPassword.toStdString());
  if (!user || !oldPassword || !newPassword) {
    if (error) *error = QStringLiteral("密码含有无法识别的字符！");
    return std::nullopt;
  }
  EditPwRequest request{};
  request.accountId = accountId;
  // Login mode fills only newLoginDigest, and pay mode fills only the two pay digests. The other
  // digests stay as the {} initialisation left them.
  if (mode == PasswordMode::Login) {
    SetRaw(request.newLoginDigest, PasswordDigest(*user, *newPassword, DigestKey::Login));
  } else {
    SetRaw(request.oldPayDigest, PasswordDigest(*user, *oldPassword, DigestKey::Pay));
    SetRaw(request.newPayDigest, PasswordDigest(*user, *newPassword, DigestKey::Pay));
  }
  return request;
}

QString PasswordChangeResultText(uint8_t returnCode) {
  // Only 0 counts as success. Every other code gives the same failure text.
  return returnCode == 0 ? QStringLiteral("修改成功！") : QStringLiteral("修改失败，请检查原始密码是否正确！");
}

}  // namespace marlo
