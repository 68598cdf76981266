#include "client/shell/main/sale_totals.h"

#include <cstdlib>

#include "client/core/state/client_state.h"

namespace marlo {

QString FenText(int64_t fen) {
  const int64_t whole = std::llabs(fen);
  return QStringLiteral("%1%2.%3")
      .arg(fen < 0 ? QStringLiteral("-") : QString())
      .arg(whole / 100)
      .arg(whole % 100, 2, 10, QLatin1Char('0'));
}

SaleTotalsTexts ApplySaleSummary(ClientState& state, const SaleSummary& summary, bool add) {
  if (add) {
    state.SaleCount += summary.count;
    state.SaleAmount += summary.amount / 100.0;
  } else {
    state.SaleCount = summary.count;
    state.SaleAmount = summary.amount / 100.0;
  }
  SaleTotalsTexts t;
  t.count = QString::number(state.SaleCount);
  t.amount = QString::number(state.SaleAmount, 'f', 2);
  t.balance = FenText(summary.balance);
  t.rest = QStringLiteral("账户余额：") + t.balance;
  return t;
}

}  // namespace marlo
