/*
 * Keeps the day's sale count and amount in ClientState and turns them into the main window's
 * texts. The balance comes from the summary alone and is never added up.
 */
#include "client/shell/main/sale_totals.h"

#include "client/core/state/client_state.h"
#include "common/money.h"

namespace marlo {

QString FenText(int64_t fen) { return QString::fromStdString(FormatYuan(Money::FromFen(fen))); }

SaleTotalsTexts ApplySaleSummary(ClientState& state, const SaleSummary& summary, bool add) {
  // For example, with count 3 and amount 30.00, a sale of 5000 fen with add set gives 4 and 80.00.
  if (add) {
    state.SaleCount += summary.count;
    state.SaleAmount += Money::FromFen(summary.amount);
  } else {
    state.SaleCount = summary.count;
    state.SaleAmount = Money::FromFen(summary.amount);
  }
  SaleTotalsTexts t;
  t.count = QString::number(state.SaleCount);
  t.amount = QString::fromStdString(FormatYuan(state.SaleAmount));
  t.balance = FenText(summary.balance);
  t.rest = QStringLiteral("账户余额：") + t.balance;
  return t;
}

}  // namespace marlo
