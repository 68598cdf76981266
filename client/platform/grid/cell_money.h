// Amounts in a DataSet's cells: the server's money columns (prices, stock
// values) read as Money, and Money written into a grid's money column, both
// exact (a Currency cell holds ten-thousandths of a yuan).
#pragma once

#include <optional>

#include "common/dataset_values.h"
#include "common/money.h"

namespace marlo {

class DataSet;

// The cell as an amount: a money, whole or decimal cell holding whole fen.
// Nothing for NULL, for a cell that is no number and for fractions of a fen.
std::optional<Money> MoneyOfCell(const Value& cell);
// The named field of the data set's current row (a missing field is nothing).
std::optional<Money> MoneyOfField(const DataSet& data, const char* field);
// The cell of a Currency column that shows the amount.
Value CellOfMoney(Money amount);

}  // namespace marlo
