/*
 * Builds the filter or SQL text sent to the server, optionally adding the account clause, and
 * refuses a result that would not fit the buffer.
 */
#include "api/exports/request_text.h"

#include "api/channel/return_codes.h"

namespace marlo {

std::optional<std::string> RequestText(const char* text, bool appendAccount, int32_t accountId) {
  std::string out = text != nullptr ? text : "";
  if (appendAccount) {
    out += out.empty() ? " tJMYH_MainID = " : " and tJMYH_MainID = ";
    out += std::to_string(accountId);
  }
  // One byte of kTextBufferSize is left for the terminating NUL, so the longest accepted text is
  // kTextBufferSize - 1 bytes.
  if (out.size() > kTextBufferSize - 1) return std::nullopt;
  return out;
}

}  // namespace marlo
