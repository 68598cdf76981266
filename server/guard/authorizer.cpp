#include "server/guard/authorizer.h"

#include <array>
#include <string_view>

#include "server/guard/sql_tokens.h"

namespace marlo::topupd {

namespace {

// Scalar and aggregate functions a condition or a list may use. Anything
// reading files, telling about the database, or turning a short text into a
// long one at a single step (printf and format with a width, replace,
// zeroblob, randomblob) is absent; what remains can grow a value by a small
// factor only, and the length limit below bounds it.
bool AllowedFunction(std::string_view name) {
  static constexpr std::array<std::string_view, 35> kFunctions = {
      "abs",     "avg",      "cast",      "coalesce", "count",   "date",     "datetime",
      "glob",    "group_concat", "ifnull", "iif",     "instr",   "julianday", "length",
      "like",    "lower",    "ltrim",     "max",      "min",     "nullif",   "round",
      "rtrim",   "sign",     "strftime",  "substr",   "substring", "sum",    "time",
      "total",   "trim",     "typeof",    "upper",    "unicode", "char",     "hex"};
  for (std::string_view f : kFunctions) {
    if (SameName(f, name)) return true;
  }
  return false;
}

// Checking the clock every this many virtual machine steps costs nothing
// measurable and still stops a runaway statement within a millisecond or so.
constexpr int kProgressSteps = 10000;

// Sizes a client's statement works within: no value (text, blob, row) over
// 1 MB, and limits on the statement's own text and shape.
constexpr std::array<std::pair<int, int>, 5> kLimits = {{
    {SQLITE_LIMIT_LENGTH, 1000000},
    {SQLITE_LIMIT_SQL_LENGTH, 200000},
    {SQLITE_LIMIT_EXPR_DEPTH, 200},
    {SQLITE_LIMIT_COMPOUND_SELECT, 20},
    {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 1000},
}};

}  // namespace

StatementAuthorizer::StatementAuthorizer(sqlite3* db, std::vector<SourceAccess> sources,
                                         std::chrono::milliseconds timeLimit)
    : db_(db),
      sources_(std::move(sources)),
      deadline_(std::chrono::steady_clock::now() + timeLimit) {
  sqlite3_set_authorizer(db_, &StatementAuthorizer::Authorize, this);
  sqlite3_progress_handler(db_, kProgressSteps, &StatementAuthorizer::Progress, this);
  for (size_t i = 0; i < kLimits.size(); ++i) {
    savedLimits_[i] = sqlite3_limit(db_, kLimits[i].first, kLimits[i].second);
  }
}

StatementAuthorizer::~StatementAuthorizer() {
  for (size_t i = 0; i < kLimits.size(); ++i) sqlite3_limit(db_, kLimits[i].first, savedLimits_[i]);
  sqlite3_progress_handler(db_, 0, nullptr, nullptr);
  sqlite3_set_authorizer(db_, nullptr, nullptr);
}

int StatementAuthorizer::Authorize(void* self, int action, const char* a, const char* b,
                                   const char* /*db*/, const char* context) {
  return static_cast<StatementAuthorizer*>(self)->Check(action, a, b, context);
}

int StatementAuthorizer::Progress(void* self) {
  auto* me = static_cast<StatementAuthorizer*>(self);
  if (std::chrono::steady_clock::now() < me->deadline_) return 0;
  me->timedOut_ = true;
  return 1;
}

int StatementAuthorizer::Check(int action, const char* a, const char* b, const char* context) {
  auto deny = [&](std::string what) {
    if (refusal_.empty()) refusal_ = std::move(what);
    return SQLITE_DENY;
  };
  switch (action) {
    case SQLITE_SELECT:
      return SQLITE_OK;
    case SQLITE_FUNCTION:
      if (b != nullptr && AllowedFunction(b)) return SQLITE_OK;
      return deny(std::string("function ") + (b != nullptr ? b : "?"));
    case SQLITE_READ: {
      const std::string_view table = a != nullptr ? a : "";
      const std::string_view column = b != nullptr ? b : "";
      for (const SourceAccess& s : sources_) {
        for (size_t i = 0; i < s.tables.size(); ++i) {
          if (!SameName(s.tables[i], table)) continue;
          // Inside the source: what the source's definition reads.
          if (context != nullptr && SameName(context, s.name)) return SQLITE_OK;
          // Counting the rows of a view's join reads no column, and SQLite
          // does not say where that read comes from. Only the tables behind a
          // view get this, and their names cannot appear in a client's text
          // (sql_text.h); the source's own table always needs the context.
          if (column.empty() && i > 0) return SQLITE_OK;
        }
      }
      return deny("read of " + std::string(table) + "." + std::string(column));
    }
    default:
      return deny("action " + std::to_string(action));
  }
}

}  // namespace marlo::topupd
