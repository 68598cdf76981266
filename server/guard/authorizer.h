// What a client's statement may do while SQLite compiles it: read the tables
// behind the record sources the guard put in front of it, through those
// sources only, and call harmless functions. Everything else (any write, any
// other table, pragmas, attaching) fails the compilation. While installed it
// also bounds the statement's running time and the size of every value it
// makes, so that a text built to be slow or huge is stopped instead of
// holding a connection or the server's memory.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

namespace marlo::topupd {

// A named subquery the guard puts in front of a client's text, and the
// tables it reads: first its own table or view, then the tables behind a
// view. Reads of those tables are allowed inside it only.
struct SourceAccess {
  std::string name;
  std::vector<std::string> tables;
};

class StatementAuthorizer {
 public:
  // Installs itself on the connection until destroyed; keep it alive while
  // the statement is prepared and stepped (SQLite may recompile it).
  StatementAuthorizer(sqlite3* db, std::vector<SourceAccess> sources,
                      std::chrono::milliseconds timeLimit = std::chrono::seconds(2));
  ~StatementAuthorizer();
  StatementAuthorizer(const StatementAuthorizer&) = delete;
  StatementAuthorizer& operator=(const StatementAuthorizer&) = delete;

  // The first access refused, for the log ("read of tJMYH.PW").
  const std::string& refusal() const { return refusal_; }
  bool timedOut() const { return timedOut_; }

 private:
  static int Authorize(void* self, int action, const char* a, const char* b, const char* db,
                       const char* context);
  static int Progress(void* self);
  int Check(int action, const char* a, const char* b, const char* context);

  sqlite3* db_;
  std::vector<SourceAccess> sources_;
  std::chrono::steady_clock::time_point deadline_;
  std::string refusal_;
  bool timedOut_ = false;
  int savedLimits_[5] = {};
};

}  // namespace marlo::topupd
