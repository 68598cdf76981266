// The receipt variables of the main window's quick top-up.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace marlo {
struct ClientState;
}

namespace marlo::receipt {

// The value of one receipt variable for the quick top-up, from the amount
// box, the number box and the settings:
//   PayMoney  the amount (a number) when the trimmed amount box holds a
//             number above 0, else Null; DXMoney that amount in capital
//             numerals and PayItem the setting PayItemName, both Null
//             likewise;
//   JFDate "yyyy-MM-dd hh:mm:ss" of now; Adress, BillMemo from the settings;
//   TelNo the number box; TelName empty; RestMoney 0.
// Any other name gives an invalid QVariant (the engine prints nothing).
QVariant QuickTopUpReceiptValue(const QString& name, const QString& amountText, const QString& numberText,
                                const ClientState& settings, const QDateTime& now = QDateTime::currentDateTime());

}  // namespace marlo::receipt
