// The kinds of sale the journal knows: the name stored in each entry, the
// name the operator reads, and whether it is a phone top-up (a top-up found
// booked by the reconciliation is followed up with the carrier).
#pragma once

#include <QString>

#include <string>

#include "client/core/sale/sale_report.h"

namespace marlo {

inline constexpr char kMarketJournalKind[] = "market";

const char* JournalKindOf(SaleMember member);
// The operator's name of a stored kind; the stored text for one unknown here.
QString JournalKindName(const std::string& kind);
bool IsTopUpKind(const std::string& kind);

}  // namespace marlo
