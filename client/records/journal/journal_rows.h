// The journal window's rows without its widgets: the columns, the states as
// the operator reads them, the rows of a set of entries and the colour of
// the entries whose outcome is still unknown.
#pragma once

#include <QString>

#include <vector>

#include "client/core/journal/sale_journal.h"
#include "client/platform/grid/data_grid.h"

namespace marlo {

class DataSet;

// The state filter's choices, in order: all, then each state.
QStringList JournalStateChoices();
std::optional<JournalState> JournalStateOfChoice(int index);

std::vector<GridColumn> JournalColumns();
// Replaces the set's structure and rows by the entries, in their order.
void LoadJournalRows(DataSet& target, const std::vector<JournalEntry>& entries);
// Sent and unknown entries stand out.
GridRowColour JournalRowColour();

}  // namespace marlo
