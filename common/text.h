// Small text routines the windows share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"

namespace marlo {

// Removes bytes <= ' ' (spaces and control characters) at both ends, as the
// desktop platform's Trim does. Bytes of multi-byte characters are never removed.
std::string Trim(std::string_view text);

// Splits at every delimiter. Items keep their spaces; an empty item between two
// delimiters is kept, but nothing is added once the remaining text is blank:
// "a,,b" -> "a", "", "b"; "a,b," -> "a", "b"; "" -> nothing. An empty delimiter
// never matches, giving the whole text as one item when it is not blank.
std::vector<std::string> SplitText(std::string_view text, std::string_view delimiter);

// An amount in Chinese capital numerals for receipts (UTF-8): 1050.50 ->
// "壹仟零伍拾元伍角整", 0 -> "整". The sign is dropped. Returns an empty text
// for amounts the numerals cannot express (10^13 yuan or more).
std::string AmountInWords(Money amount);

}  // namespace marlo
