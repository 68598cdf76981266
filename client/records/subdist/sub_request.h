// The requests of sub-distributor management, built from the dialogs'
// texts: the checks of the entry dialog in their order, the password rule,
// the rebate in hundredths of a percent, and the top-up amount in fen.
#pragma once

#include <QString>

#include <optional>

#include "common/records.h"

namespace marlo {

// What the entry dialog holds, as typed.
struct SubFields {
  QString account, password, xm, lxdh, dz, discount, cliSnStr, identNo, frdb, gszch, dplx, wdweb, qqNum, tbNum,
      msnNum, fxsWeb;
  bool active = true, checkClient = true, findCustomer = false;
};

// A refusal: the message and the control to correct.
struct SubRefusal {
  QString message;
  QString control;
};

// The checks before the question: the required fields in order, then the
// rebate from 0 to 100.
std::optional<SubRefusal> CheckSubFields(const SubFields& f);

// A password text longer than this is the stored digest the row held, sent
// back unchanged.
constexpr int kTypedPasswordMax = 15;

// The request (the same record serves add and change). A text that does
// not fit its field or that GBK cannot hold is refused, never cut.
std::optional<AddFXSRequest> BuildSubRequest(int32_t id, const SubFields& f, SubRefusal* refusal);

// The rebate field: the percentage × 100, rounded.
int32_t RebateHundredths(double percent);

// The top-up of a sub-distributor; nullopt when the note does not fit.
std::optional<FXSAddMoneyRequest> BuildSubTopUp(int32_t accountId, int32_t subId, double yuan, const QString& yyzh,
                                                const QString& note);

}  // namespace marlo
