// The requests of sub-distributor management, built from the dialogs'
// texts: the checks of the entry dialog in their order, the password rule,
// the rebate in hundredths of a percent, and the top-up amount in fen.
#pragma once

#include <QString>

#include <optional>

#include "common/money.h"
#include "common/records.h"

namespace marlo {

// What the entry dialog holds, as typed.
struct SubFields {
  QString account, password, xm, lxdh, dz, discount, cliSnStr, identNo, frdb, gszch, dplx, wdweb, qqNum, tbNum,
      msnNum, fxsWeb;
  // The password digest the row held when the dialog opened (empty for a
  // new row): a password box still showing it is sent back unchanged.
  QString storedPassword;
  bool active = true, checkClient = true, findCustomer = false;
};

// A refusal: the message and the control to correct.
struct SubRefusal {
  QString message;
  QString control;
};

// A password the operator types has at most this many characters.
constexpr int kTypedPasswordMax = 12;

// The checks before the question: the required fields in order, the rebate
// from 0 to 100, then the length of a typed password.
std::optional<SubRefusal> CheckSubFields(const SubFields& f);

// The request (the same record serves add and change). A text that does
// not fit its field or that GBK cannot hold is refused, never cut. A typed
// password goes as its digest over the account, trimmed as the server keeps
// it; the stored digest goes unchanged.
std::optional<AddFXSRequest> BuildSubRequest(int32_t id, const SubFields& f, SubRefusal* refusal);

// The rebate field: the percentage typed, read as an exact decimal, in
// hundredths rounded half up ("3.456" is 346); nothing when the text is no
// percentage from 0 to 100.
std::optional<int32_t> RebateHundredths(const QString& text);
// The percentage of a rebate field, for the list's column.
double RebatePercent(int32_t hundredths);

// The top-up of a sub-distributor; nullopt when the amount does not fit the
// request or the note does not fit its field.
std::optional<FXSAddMoneyRequest> BuildSubTopUp(int32_t accountId, int32_t subId, Money amount, const QString& yyzh,
                                                const QString& note);

}  // namespace marlo
