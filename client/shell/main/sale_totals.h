// The day's figures of the main window: a sale summary from the server (the
// day so far) replaces them, a single sale adds to them.
#pragma once

#include <QString>

#include "common/records.h"

namespace marlo {

struct ClientState;

struct SaleTotalsTexts {
  QString count;    // edtJFBS
  QString amount;   // edtJFJE, "0.00"
  QString balance;  // edtZHYE, "0.00"
  QString rest;     // edtRestmoney, "账户余额：" + balance
};

// Applies the summary to state.SaleCount / SaleAmount and gives the texts
// the window shows.
SaleTotalsTexts ApplySaleSummary(ClientState& state, const SaleSummary& summary, bool add);

// Fen as yuan with two decimals: 123456 -> "1234.56", -5 -> "-0.05".
QString FenText(int64_t fen);

}  // namespace marlo
