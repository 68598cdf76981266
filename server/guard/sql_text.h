// SQL text from clients: a condition of a record window ("JFRQ >= #2024-05-01#
// and AddTelNum like '139%'") or a whole SELECT statement. The text is read
// token by token, refused when it holds anything a client never needs
// (comments, parameters, a second statement, schema names, subqueries in a
// condition), and rewritten into SQLite's dialect: #date# becomes 'date',
// True/False become 1/0 and a '*' in a LIKE pattern becomes '%'. The result
// is still only a candidate: it runs under the authorizer (authorizer.h).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace marlo::topupd {

// The longest text a client can send (the library's 1024-byte buffer).
inline constexpr size_t kMaxClientSqlBytes = 1023;

enum class SqlTextKind {
  Condition,  // an expression over one record source; no subqueries
  Select,     // a whole SELECT statement, subqueries allowed
};

struct SqlTextRules {
  SqlTextKind kind = SqlTextKind::Condition;
  // Whether an identifier names a table or view the text may not name; called
  // with every bare or quoted identifier.
  std::function<bool(std::string_view)> forbiddenName;
};

struct SqlText {
  bool ok = false;
  std::string sql;     // SQLite's dialect, when ok
  std::string reason;  // why not, for the log
};

// utf8 is the client's text after conversion from GBK.
SqlText TranslateClientSql(std::string_view utf8, const SqlTextRules& rules);

}  // namespace marlo::topupd
