// UTF-8 to UTF-16, the form every text in the workbook takes.
#pragma once

#include <string>
#include <string_view>

namespace marlo::xls {

// Malformed UTF-8 (stray continuation bytes, overlong forms, surrogates,
// truncated sequences) becomes U+FFFD rather than aborting the whole export.
std::u16string Utf8ToUtf16(std::string_view text);

// Appends UTF-16LE code units.
void PutUtf16(std::string& out, std::u16string_view text);

}  // namespace marlo::xls
