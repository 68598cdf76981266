// What the marketplace window checks before it starts the order worker, and
// the columns of its list of delivery records.
#pragma once

#include <QString>

#include <variant>
#include <vector>

#include "client/platform/grid/data_grid.h"

namespace marlo {

// Why a start is refused: the message and the edit box that gets the focus.
struct WatchRefusal {
  QString message;
  QString box;
};

// The checks in their order: an interval (seconds), then keywords. The
// interval in milliseconds when both hold.
std::variant<int, WatchRefusal> CheckWatchStart(const QString& intervalSeconds, const QString& keywords);

// The columns of dbgJFRecord, with their value lists and footers.
std::vector<GridColumn> TradeOrderColumns();
// Rows that failed (Type 2) are painted orange.
GridRowColour TradeOrderColour();

}  // namespace marlo
