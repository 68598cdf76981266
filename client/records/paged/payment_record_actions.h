// The payment record window's own actions: re-printing the receipt of a
// payment and reversing a payment ("返销"). The logic is in plain functions
// over the selected record; AttachPaymentRecordActions wires the buttons.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "common/records.h"

namespace marlo {

class DataSet;
class TRecordForm;
struct ClientState;

// The receipt variables of the data set's current record (a payment, whose
// MZ is negative): PayMoney, DXMoney and PayItem only when MZ < 0 (Null
// otherwise), JFDate, Adress, TelNo, BillMemo, TelName, RestMoney.
QVariantMap PaymentReceiptValues(const DataSet& record, const ClientState& settings);

// Only a payment confirmed or on its way to the carrier can be reversed.
bool IsReversible(long long trjnType, long long type);
inline const QString kNotReversible = QStringLiteral("只能返销经确认的缴费流水！");

// The reversal request of the current record: carrier, account, number,
// the paid amount in fen (JFJE is negative, read as the decimal it shows)
// and the record's id. Nothing, with *refusal set, when the amount is no
// amount of whole fen that fits the request or the number cannot be sent.
std::optional<FXMoneyRequest> ReversalRequest(const DataSet& record, QString* refusal);

// What the operator is told after FXMoney returned rc with reply.
QString ReversalMessage(int rc, const FXMoneyReply& reply);

// Shows ToolButton4 "打印" and, with the reversal right, tbnFX; adds pnlFX.
void AttachPaymentRecordActions(TRecordForm& form);

}  // namespace marlo
