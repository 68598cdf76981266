// What the login window does without its widgets: the request it sends, the
// text it shows for each login result, and what a successful reply leaves in
// the client state.
#pragma once

#include <QString>

#include <optional>
#include <string>

#include "common/records.h"

namespace marlo {

struct ClientState;

// The request for the operator number (trimmed) and the password exactly as
// typed. nullopt with a text for the operator when either holds characters
// the server's code page cannot carry; an operator number longer than its
// field is cut at a character boundary and never reaches the digest.
std::optional<LoginRequest> BuildLoginRequest(const QString& userNo, const QString& password, QString* error);

// What a refused login says, and where the focus goes afterwards.
struct LoginRefusal {
  QString text;
  bool focusPassword = false;  // else the operator number
};
// For results 1, 2, 3 and any unknown one (0 and 4 are not refusals).
LoginRefusal LoginRefusalFor(int32_t result);

// The line shown when connecting failed for the reason GetTlsFailure gives
// (1 to 5); an empty text for 0 (a plain connection failure).
QString TlsFailureText(int32_t failure);

// Copies the accepted login into the state: account, intervals, flags, web
// addresses, the SQL dialect, the sale sequence, the pay-password length.
void ApplyLoginReply(const LoginReply& reply, ClientState& state);

}  // namespace marlo
