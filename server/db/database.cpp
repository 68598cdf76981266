/*
 * Wraps SQLite in three layers. Statement binds and steps one prepared statement. Connection
 * caches statements by SQL text and runs scripts. Database opens WAL connections, lends pooled
 * ones to reads and serialises writes onto one writer connection. A writer takes writeMutex_ in
 * WriterTurn; the first opens a BEGIN IMMEDIATE group, and each writer works in its own SAVEPOINT.
 * Finish ends that savepoint, then commits the group if no writer is queued, or else waits on
 * groupDone_ until a later writer commits or EndGroup fails the group.
 */
#include "server/db/database.h"

#include <sys/stat.h>

#include "server/db/schema.h"

namespace marlo::topupd {

namespace {

// Builds the DbError text from a label plus SQLite's latest message on db, so it must run before
// another call on db replaces that message.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  throw DbError(std::string(what) + ": " + sqlite3_errmsg(db));
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

// ---------------------------------------------------------------- Statement

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  // The SQL is passed with its length, so it needs no NUL terminator; PERSISTENT fits statements
  // that Connection keeps for its whole life.
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                         &stmt_, nullptr) != SQLITE_OK) {
    // The message quotes at most the first 60 characters of the SQL.
    Fail(db, "prepare " + std::string(sql.substr(0, 60)));
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Reset() {
  // Clearing bindings turns any parameter that is not bound again into NULL, instead of keeping
  // the previous use's value.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) Fail(db_, "bind");
  return *this;
}

Statement& Statement::Bind(int index, double value) {
  if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) Fail(db_, "bind");
  return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may point into a temporary that dies
  // after the call.
  if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK) {
    Fail(db_, "bind");
  }
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  if (sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK) {
    Fail(db_, "bind");
  }
  return *this;
}

// Any code other than ROW or DONE is an error. The message is read before the reset so the reset
// cannot replace it, and the reset leaves the statement reusable.
bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  const std::string message = sqlite3_errmsg(db_);
  sqlite3_reset(stmt_);
  throw DbError("step: " + message);
}

void Statement::Run() {
  while (Step()) {
  }
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::Real(int column) const { return sqlite3_column_double(stmt_, column); }
bool Statement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}
std::string Statement::Text(int column) const {
  // NULL gives a null pointer and so an empty string. The length is read after the text, and
  // embedded NUL bytes are kept.
  const auto* p = sqlite3_column_text(stmt_, column);
  if (p == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(p),
                     static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

// ---------------------------------------------------------------- Connection

Connection::~Connection() {
  // Statements are finalised before the handle closes, so close_v2 can release the connection at
  // once.
  statements_.clear();
  sqlite3_close_v2(db_);
}

Statement& Connection::Prepare(std::string_view sql) {
  // The key is the exact SQL text. References stay valid for the connection's life because the map
  // holds unique_ptrs.
  auto it = statements_.find(std::string(sql));
  if (it == statements_.end()) {
    it = statements_.emplace(std::string(sql), std::make_unique<Statement>(db_, sql)).first;
  }
  return *it->second;
}

void Connection::ResetStatements() {
  // Walks every statement prepared on the handle, cached or not, and resets only those still
  // mid-step, which ends their read transactions.
  for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s != nullptr; s = sqlite3_next_stmt(db_, s)) {
    if (sqlite3_stmt_busy(s)) sqlite3_reset(s);
  }
}

void Connection::ExecScript(const char* sql) {
  char* message = nullptr;
  // sqlite3_exec allocates the error text; it is copied before sqlite3_free.
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message != nullptr ? message : "unknown error";
    sqlite3_free(message);
    throw DbError(text);
  }
}

// ---------------------------------------------------------------- Database

// TOPUPD_TEST_WITHOUT_TRANSACTIONS (a CMake option for one test build, never
// for use) leaves every statement to commit on its own, to show that the crash
// tests catch a server whose sales are not all or nothing.
#ifdef TOPUPD_TEST_WITHOUT_TRANSACTIONS
constexpr bool kTransactions = false;
#else
constexpr bool kTransactions = true;
#endif

Database::WriterTurn::WriterTurn(Database& db) : db_(db) {
  // While it waits, the writer counts in writersWaiting_, so a Finish that holds the lock sees
  // queued writers and leaves the COMMIT to them.
  ++db_.writersWaiting_;
  lock_ = std::unique_lock(db_.writeMutex_);
  --db_.writersWaiting_;
  // The writer connection is opened by the first writer and then kept; it is never added to idle_.
  if (!db_.writer_) {
    std::string error;
    db_.writer_ = db_.OpenConnection(&error);
    if (!db_.writer_) throw DbError("open connection: " + error);
  }
  connection = db_.writer_.get();
  if (!kTransactions) return;
  // Only a writer that finds no group open starts one. group_ numbers the groups, so the third
  // BEGIN makes it 3, and each turn records the group it joined.
  if (!db_.groupOpen_) {
    connection->ExecScript("BEGIN IMMEDIATE");
    db_.groupOpen_ = true;
    ++db_.group_;
  }
  group_ = db_.group_;
  try {
    // If the savepoint fails, EndGroup rolls back the whole transaction and fails every writer
    // already in it.
    connection->ExecScript("SAVEPOINT sale");
  } catch (const DbError& e) {
    db_.EndGroup(e.what());
    throw;
  }
}

Database::WriterTurn::~WriterTurn() = default;

void Database::WriterTurn::Finish(std::exception_ptr failure) {
  finished_ = true;
  // Pending steps are reset first so they cannot keep the savepoint or the transaction open.
  connection->ResetStatements();
  if (!kTransactions) {
    if (failure) std::rethrow_exception(failure);
    return;
  }
  std::string groupError;
  // Records the reason for this writer and ends the group for all its members.
  auto endGroup = [&](const std::string& why) {
    groupError = why;
    db_.EndGroup(why);
  };
  try {
    if (!failure) {
      connection->ExecScript("RELEASE sale");
    } else if (!sqlite3_get_autocommit(connection->Handle())) {
      connection->ExecScript("ROLLBACK TO sale; RELEASE sale");
    } else {
      // SQLite itself rolled the whole transaction back.
      endGroup("the transaction was rolled back");
    }
  } catch (const DbError& e) {
    // A failed release or rollback becomes this writer's failure unless f already failed.
    if (!failure) failure = std::current_exception();
    endGroup(e.what());
  }
  // EndGroup above may already have closed the group; groupError then carries the reason.
  if (db_.groupOpen_ && db_.group_ == group_) {
    // With nobody queued, this writer commits for the group. If A, B and C joined and C finishes
    // with no one waiting, C's COMMIT covers all three and wakes A and B.
    if (db_.writersWaiting_.load() == 0) {
      try {
        connection->ExecScript("COMMIT");
        db_.groupOpen_ = false;
        db_.groupsEnded_ = group_;
        db_.groupDone_.notify_all();
      } catch (const DbError& e) {
        endGroup(std::string("commit: ") + e.what());
      }
    } else {
      // The writers already queued join this group; the last of them commits.
      ++db_.groupWaiters_[group_];
      // The wait releases writeMutex_, so a queued writer can join the same group. It wakes once
      // groupsEnded_ reaches this group, by COMMIT or by EndGroup.
      db_.groupDone_.wait(lock_, [&] { return db_.groupsEnded_ >= group_; });
      if (auto it = db_.groupErrors_.find(group_); it != db_.groupErrors_.end()) groupError = it->second;
      // The last waiter of the group erases the shared error entry and the counter.
      if (--db_.groupWaiters_[group_] == 0) {
        db_.groupWaiters_.erase(group_);
        db_.groupErrors_.erase(group_);
      }
    }
  }
  // The writer's own failure wins over the group's error.
  if (failure) std::rethrow_exception(failure);
  if (!groupError.empty()) throw DbError(groupError);
}

// Rolls back any open transaction and marks the current group ended. The error is stored only if
// writers are waiting for it, and then all waiters are woken.
void Database::EndGroup(const std::string& error) {
  writer_->ResetStatements();
  if (!sqlite3_get_autocommit(writer_->Handle())) sqlite3_exec(writer_->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  groupOpen_ = false;
  groupsEnded_ = group_;
  if (groupWaiters_.count(group_) != 0) groupErrors_[group_] = error;
  groupDone_.notify_all();
}

// Connections are opened NOMUTEX, so each serves one thread at a time; the pool and writeMutex_
// give that.
std::unique_ptr<Connection> Database::OpenConnection(std::string* error) const {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                    (settings_.create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(settings_.path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // A failed open can still return a handle that carries the message and must be closed; a null
    // handle means allocation failed.
    if (error != nullptr) *error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    return nullptr;
  }
  auto c = std::make_unique<Connection>(db);
  try {
    // The 10000 ms busy timeout makes statements wait for locks held by other processes.
    sqlite3_busy_timeout(db, 10000);
    // WAL lets pooled readers keep reading while the writer holds the write lock.
    c->ExecScript("PRAGMA journal_mode=WAL");
    c->ExecScript(settings_.fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    c->ExecScript("PRAGMA foreign_keys=ON");
  } catch (const DbError& e) {
    if (error != nullptr) *error = e.what();
    // Returning here destroys c, which closes the handle.
    return nullptr;
  }
  return c;
}

std::unique_ptr<Database> Database::Open(const Settings& settings, std::string* error) {
  // create requires a new file, and opening requires an existing one.
  if (settings.create && FileExists(settings.path)) {
    if (error != nullptr) *error = settings.path + " exists already";
    return nullptr;
  }
  if (!settings.create && !FileExists(settings.path)) {
    if (error != nullptr) *error = "no database at " + settings.path;
    return nullptr;
  }
  std::unique_ptr<Database> d(new Database(settings));
  auto first = d->OpenConnection(error);
  if (!first) return nullptr;
  try {
    if (settings.create) {
      // The schema and its version row are written in one transaction, so a failed creation leaves
      // no version row.
      first->ExecScript("BEGIN");
      first->ExecScript(kSchemaSql);
      first->Exec("INSERT INTO tSysConfig(ConfigKey, ConfigValue) VALUES('SchemaVersion', ?)",
                  std::to_string(kSchemaVersion));
      first->ExecScript("COMMIT");
    } else {
      auto version = first->QueryText(
          "SELECT ConfigValue FROM tSysConfig WHERE ConfigKey = 'SchemaVersion'");
      // A missing version row and any other version are both refused.
      if (!version || *version != std::to_string(kSchemaVersion)) {
        if (error != nullptr) {
          *error = settings.path + " is not a topupd database of schema version " +
                   std::to_string(kSchemaVersion);
        }
        return nullptr;
      }
    }
  } catch (const DbError& e) {
    if (error != nullptr) *error = e.what();
    return nullptr;
  }
  // Later connections must not create anything.
  d->settings_.create = false;
  // The first connection starts out idle in the pool, so the first Read reuses it.
  d->idle_.push_back(first.get());
  d->all_.push_back(std::move(first));
  return d;
}

Database::~Database() {
  // The writer closes first. all_ owns the pooled connections; idle_ only points at them.
  writer_.reset();
  idle_.clear();
  all_.clear();
}

// Takes an idle connection first, else opens a new one while fewer than poolSize exist, else waits
// for a Release. With poolSize 8 and all 8 leased, a ninth caller blocks until a Lease ends.
Database::Lease Database::Acquire() {
  std::unique_lock lock(poolMutex_);
  for (;;) {
    if (!idle_.empty()) {
      Connection* c = idle_.back();
      idle_.pop_back();
      return Lease(this, c);
    }
    if (static_cast<int>(all_.size()) < settings_.poolSize) {
      std::string error;
      // The open runs under poolMutex_, so other callers wait for it.
      auto c = OpenConnection(&error);
      if (!c) throw DbError("open connection: " + error);
      Connection* raw = c.get();
      all_.push_back(std::move(c));
      return Lease(this, raw);
    }
    poolFree_.wait(lock);
  }
}

void Database::Release(Connection* c) {
  // The reset runs before the connection re-enters idle_, so it holds no snapshot when another
  // thread takes it.
  c->ResetStatements();
  {
    std::lock_guard lock(poolMutex_);
    idle_.push_back(c);
  }
  // One waiter is woken because one connection became free.
  poolFree_.notify_one();
}

}  // namespace marlo::topupd
