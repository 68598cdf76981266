/*
 * Compiles a client's SELECT behind the record sources and hands out the prepared statement. The
 * constructor installs a StatementAuthorizer first, then joins every source into one WITH clause
 * in front of the body, prepares it, and rejects a second statement, an empty text or one SQLite
 * reports as writing. Bind and Step then run the statement. The authorizer stays installed until
 * the destructor has finalized the statement.
 */
#include "server/guard/guarded_query.h"

namespace marlo::topupd {

namespace {

std::vector<SourceAccess> AccessOf(const std::vector<RecordSource>& sources) {
  std::vector<SourceAccess> access;
  access.reserve(sources.size());
  // Only the name and tables reach the authorizer; the definition text is compiled as part of the
  // statement itself.
  for (const RecordSource& s : sources) access.push_back({s.name, s.tables});
  return access;
}

bool OnlySpace(const char* p) {
  for (; *p != '\0'; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '\f') return false;
  }
  return true;
}

}  // namespace

GuardedQuery::GuardedQuery(sqlite3* db, const std::vector<RecordSource>& sources,
                           std::string_view body, std::chrono::milliseconds timeLimit)
    : db_(db),
      authorizer_(std::make_unique<StatementAuthorizer>(db, AccessOf(sources), timeLimit)) {
  // Two sources A and B with body "SELECT x FROM A" give "WITH A AS (<def A>), B AS (<def B>)
  // SELECT x FROM A"; with no sources the SQL is the body alone.
  std::string sql;
  for (const RecordSource& s : sources) {
    sql += sql.empty() ? "WITH " : ", ";
    sql += s.name + " AS (" + s.definition + ")";
  }
  sql += sql.empty() ? "" : " ";
  sql += body;
  auto fail = [&](std::string why) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw GuardRefused(why);
  };
  const char* tail = nullptr;
  // The length counts the terminating NUL, so tail points at the rest of this string after the
  // first statement.
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size() + 1), &stmt_, &tail) !=
      SQLITE_OK) {
    // A refusal recorded by the authorizer explains the failure better than SQLite's generic
    // message, so it takes precedence.
    fail(authorizer_->refusal().empty() ? std::string(sqlite3_errmsg(db_))
                                        : "not allowed: " + authorizer_->refusal());
  }
  // SQLite leaves the handle null and reports success when the text held no statement at all.
  if (stmt_ == nullptr) fail("empty statement");
  if (tail != nullptr && !OnlySpace(tail)) fail("more than one statement");
  if (!sqlite3_stmt_readonly(stmt_)) fail("statement would write");
}

GuardedQuery::~GuardedQuery() {
  // The statement is finalized while the authorizer is still installed, and only then is the
  // authorizer removed.
  sqlite3_finalize(stmt_);
  authorizer_.reset();
}

void GuardedQuery::Bind(int index, int64_t value) {
  if (index > sqlite3_bind_parameter_count(stmt_)) return;
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
    throw GuardRefused(std::string("bind: ") + sqlite3_errmsg(db_));
  }
}

bool GuardedQuery::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The progress handler interrupts a statement past its deadline, which surfaces here as a step
  // error; timedOut() tells that case apart.
  if (authorizer_->timedOut()) throw GuardRefused("statement ran out of time");
  throw GuardRefused(std::string("step: ") + sqlite3_errmsg(db_));
}

}  // namespace marlo::topupd
