/*
 * Refuses an oversized condition before decoding it, translates the GBK text as a condition, and
 * wraps any non-blank result in parentheses so that its OR terms stay inside the server's own
 * clause.
 */
#include "server/handlers/client_condition.h"

#include <string_view>

#include "common/gbk.h"
#include "server/guard/guarded_query.h"
#include "server/guard/sql_text.h"

namespace marlo::topupd {

std::string WhereClause(std::span<const uint8_t> gbkText) {
  const std::string_view raw(reinterpret_cast<const char*>(gbkText.data()), gbkText.size());
  if (raw.size() > kMaxClientSqlBytes) {
    throw GuardRefused("condition of " + std::to_string(raw.size()) + " bytes");
  }
  const SqlText text = TranslateClientSql(FromGbk(raw), {SqlTextKind::Condition, {}});
  if (!text.ok) throw GuardRefused(text.reason);
  // A result made only of whitespace counts as empty and adds no WHERE.
  if (text.sql.find_first_not_of(" \t\r\n\f") == std::string::npos) return {};
  return " WHERE (" + text.sql + ")";
}

}  // namespace marlo::topupd
