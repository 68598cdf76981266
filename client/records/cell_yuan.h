// Amounts in the rows the server sends: a yuan column, whatever its type,
// read as the decimal it shows.
#pragma once

#include <optional>

#include "common/money.h"

namespace marlo {

class DataSet;

// The current row's amount in field; nothing when it is NULL or no amount
// of whole fen (text that is no number, more than two decimals).
std::optional<Money> CellYuan(const DataSet& rows, const char* field);

}  // namespace marlo
