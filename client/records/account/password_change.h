// The password window's logic without widgets: the checks in the order the
// operator meets them, the request with the digests, and the answer.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "common/records.h"

namespace marlo {

// Which password the window changes; the opener sets it before showing.
enum class PasswordMode { Login = 0, Pay = 1 };

// The three edits as typed.
struct PasswordEntry {
  QString oldPassword;
  QString newPassword;
  QString again;
};

enum class PasswordField { Old, New, Again };

// A check that failed: what to say and which edit gets the focus.
struct PasswordProblem {
  QString message;
  PasswordField focus = PasswordField::Old;
  bool operator==(const PasswordProblem&) const = default;
};

// What the checks compare against: the password typed at login (as typed)
// and the minimum pay-password length from the login (0: none).
struct PasswordRules {
  std::string loginPassword;
  int32_t minPayLength = 0;
};

// The first check the entry fails, or nothing when it may be sent.
std::optional<PasswordProblem> CheckPasswordChange(PasswordMode mode, const PasswordEntry& entry,
                                                   const PasswordRules& rules);

// The request: the account id and, in login mode, the new password's digest;
// in pay mode the old and the new pay password's digests. Passwords are
// digested as typed, with the user number. Nothing, with *error set, when a
// text holds a character the server's code page lacks.
std::optional<EditPwRequest> BuildEditPwRequest(PasswordMode mode, const PasswordEntry& entry, int32_t accountId,
                                                const std::string& userNo, QString* error);

// The box after EditPw returned.
QString PasswordChangeResultText(uint8_t returnCode);

}  // namespace marlo
