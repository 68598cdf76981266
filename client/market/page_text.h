// Reading the marketplace's seller pages: texts between markers, and the face
// value an item title announces. Pages are searched as UTF-8 (decoded from
// the marketplace's GBK before they get here).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"

namespace marlo {

// The text from just after the first `start` up to, not including, the next
// `end` after it; the rest of the page when `end` does not follow, and empty
// when `start` is absent.
std::string ExtractBetween(std::string_view start, std::string_view end, std::string_view page);

// The keyword list of the settings: split at ";", blanks trimmed, empty ones dropped.
std::vector<std::string> SplitKeywords(std::string_view keywords);

// The face value in yuan of an item title: the title must hold one of the
// keywords; the value is the longest run of digits and "." right before its
// first "元", read as an exact decimal whatever the system's locale. None
// without a keyword or "元", for "元" at the very start, and for a run that is
// empty, not a number, has more than two decimals, is not above zero or is
// too large for a request's fen.
std::optional<Money> FaceValueOf(std::string_view title, const std::vector<std::string>& keywords);

// A positive whole number of units ("3"); none for anything else.
std::optional<int> QuantityOf(std::string_view text);

}  // namespace marlo
