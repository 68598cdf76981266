// The colour of a transaction record's whole row, shared by every grid of
// records: by its kind (TrjnType) and, for ordinary payments, a failed state.
#pragma once

#include <QColor>

#include <optional>

namespace marlo {

// The background of a record's whole row by its TrjnType and Type, or none
// for the default drawing.
std::optional<QColor> RecordRowColour(long long trjnType, long long type);

}  // namespace marlo
