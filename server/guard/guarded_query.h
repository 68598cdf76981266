// A client's SELECT compiled behind record sources: every table the client may
// name is a named subquery (a WITH clause) that holds only the rows of the
// caller's account, and the whole statement compiles under the authorizer.
// A text that would read anything else, write, or run a second statement
// does not compile, and the reason goes to the log.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/guard/authorizer.h"

namespace marlo::topupd {

// A refused or failed client text; what() is the reason for the log.
class GuardRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One name a client's text may read from. The definition is a SELECT over
// main.<table> that takes the caller's account id as ?1.
struct RecordSource {
  std::string name;
  std::string definition;
  std::vector<std::string> tables;  // the tables the definition reads
};

class GuardedQuery {
 public:
  // Compiles "WITH <sources> <body>". body is built by the server around a
  // client's translated text (sql_text.h); its own parameters start at ?2.
  // Throws GuardRefused.
  GuardedQuery(sqlite3* db, const std::vector<RecordSource>& sources, std::string_view body,
               std::chrono::milliseconds timeLimit = std::chrono::seconds(2));
  ~GuardedQuery();
  GuardedQuery(const GuardedQuery&) = delete;
  GuardedQuery& operator=(const GuardedQuery&) = delete;

  // A parameter the statement does not have is passed over: the catalogs'
  // sources take no account.
  void Bind(int index, int64_t value);
  // True while a row is available; throws GuardRefused when the statement
  // fails or runs past its time.
  bool Step();
  sqlite3_stmt* Handle() const { return stmt_; }

 private:
  sqlite3* db_;
  std::unique_ptr<StatementAuthorizer> authorizer_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace marlo::topupd
