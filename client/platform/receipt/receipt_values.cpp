/*
 * Answers the quick top-up receipt's variables one name at a time. The three amount-based names
 * share one check on the amount box, so a missing or non-positive amount blanks all three
 * together; the other names come from the number box, the settings or the given time.
 */
#include "client/platform/receipt/receipt_values.h"

#include <optional>

#include "client/core/state/client_state.h"
#include "common/money.h"
#include "common/text.h"

namespace marlo::receipt {
namespace {

// The amount box's text read as a sale reads it; nothing when it holds no
// amount above zero.
std::optional<Money> AmountAboveZero(const QString& amountText) {
  const std::optional<Money> amount = ParseYuan(amountText.trimmed().toStdString());
  // A parse failure and an amount of zero or below both end here, so "0", "-5" and "abc" are
  // treated alike.
  if (!amount || !amount->positive()) return std::nullopt;
  return amount;
}

// Case-insensitive, so "paymoney" and "PAYMONEY" both match PayMoney.
bool Is(const QString& name, const char* variable) { return name.compare(QLatin1String(variable), Qt::CaseInsensitive) == 0; }

}  // namespace

QVariant QuickTopUpReceiptValue(const QString& name, const QString& amountText, const QString& numberText,
                                const ClientState& settings, const QDateTime& now) {
  if (Is(name, "PayMoney") || Is(name, "DXMoney") || Is(name, "PayItem")) {
    const std::optional<Money> amount = AmountAboveZero(amountText);
    // A null but QString-typed value marks a known variable with no amount, unlike the invalid
    // QVariant at the end, which marks an unknown name.
    if (!amount) return QVariant(QMetaType::fromType<QString>());  // Null
    if (Is(name, "PayMoney")) return amount->yuan();
    if (Is(name, "DXMoney")) return QString::fromStdString(AmountInWords(*amount));
    // PayItem returns the setting only after the amount check has passed.
    return QString::fromStdString(settings.PayItemName);
  }
  if (Is(name, "JFDate")) return now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  if (Is(name, "Adress")) return QString::fromStdString(settings.Adress);
  if (Is(name, "TelNo")) return numberText;
  if (Is(name, "BillMemo")) return QString::fromStdString(settings.BillMemo);
  if (Is(name, "TelName")) return QString();
  if (Is(name, "RestMoney")) return 0.0;
  return QVariant();
}

}  // namespace marlo::receipt
