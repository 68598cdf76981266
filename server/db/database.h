// The server's SQLite database: a small pool of connections in WAL mode, and
// write transactions that hold the database's one write lock from their first
// statement (BEGIN IMMEDIATE), so that a sale's checks and its booking see the
// same balance.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace marlo::topupd {

class DbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One prepared statement; parameters are bound by position (1-based) and the
// statement is reset when bound again.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Reset();
  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
  Statement& Bind(int index, double value);
  Statement& Bind(int index, std::string_view value);
  Statement& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
  Statement& Bind(int index, const std::string& value) { return Bind(index, std::string_view(value)); }
  Statement& Bind(int index, const std::optional<int64_t>& value) {
    return value ? Bind(index, *value) : BindNull(index);
  }
  Statement& BindNull(int index);
  Statement& BindBlob(int index, std::string_view bytes);

  // Binds every argument in order, starting at parameter 1. Arguments are
  // taken by value: many come straight from packed wire records, whose
  // fields cannot be bound to references.
  template <typename... Args>
  Statement& BindAll(Args... args) {
    Reset();
    int i = 1;
    (Bind(i++, args), ...);
    return *this;
  }

  bool Step();  // true while a row is available
  void Run();   // steps to the end

  int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// One connection. Statements are prepared once per connection and kept.
class Connection {
 public:
  explicit Connection(sqlite3* db) : db_(db) {}
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Statement& Prepare(std::string_view sql);
  void ExecScript(const char* sql);  // several statements, no parameters

  template <typename... Args>
  void Exec(std::string_view sql, Args... args) {
    Prepare(sql).BindAll(args...).Run();
  }
  template <typename... Args>
  std::optional<int64_t> QueryInt(std::string_view sql, Args... args) {
    Statement& s = Prepare(sql).BindAll(args...);
    if (!s.Step()) return std::nullopt;
    return s.IsNull(0) ? std::optional<int64_t>() : s.Int(0);
  }
  template <typename... Args>
  std::optional<std::string> QueryText(std::string_view sql, Args... args) {
    Statement& s = Prepare(sql).BindAll(args...);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
  }

  // Ends every statement still stepping, so that the connection holds no read
  // snapshot between requests (an old snapshot could never become a writer).
  void ResetStatements();

  int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  int Changes() const { return sqlite3_changes(db_); }
  sqlite3* Handle() const { return db_; }

 private:
  sqlite3* db_;
  std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;
};

class Database {
 public:
  struct Settings {
    std::string path;
    bool create = false;       // create the file and its schema (refused when it exists)
    int poolSize = 8;
    bool fullSync = true;      // fsync at every commit: a sale answered is on disk
  };

  // nullptr and the reason on failure.
  static std::unique_ptr<Database> Open(const Settings& settings, std::string* error);
  ~Database();

  // Runs f(Connection&) as one all-or-nothing unit and returns once it is on
  // disk; anything f throws undoes f's changes and is thrown on, and so is a
  // failed commit. Writers that arrive while another commits share the next
  // commit (each in its own savepoint of one transaction on the writer
  // connection), so that many sales cost one sync of the log; none returns
  // before the commit that holds it has succeeded.
  template <typename F>
  auto Write(F&& f) {
    using Result = decltype(f(std::declval<Connection&>()));
    WriterTurn turn(*this);
    std::exception_ptr failure;
    if constexpr (std::is_void_v<Result>) {
      try {
        f(*turn.connection);
      } catch (...) {
        failure = std::current_exception();
      }
      turn.Finish(failure);
    } else {
      std::optional<Result> result;
      try {
        result.emplace(f(*turn.connection));
      } catch (...) {
        failure = std::current_exception();
      }
      turn.Finish(failure);
      return std::move(*result);
    }
  }

  // Runs f(Connection&) on a connection of the pool without a write lock
  // (a read sees one consistent snapshot per statement).
  template <typename F>
  auto Read(F&& f) {
    Lease lease = Acquire();
    return f(*lease.connection);
  }

  const std::string& Path() const { return settings_.path; }

 private:
  struct Lease {
    Database* owner;
    Connection* connection;
    Lease(Database* o, Connection* c) : owner(o), connection(c) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { owner->Release(connection); }
  };
  // One writer's part of a group commit: waits for the writer connection,
  // opens the group's transaction if none is open, and puts the writer in a
  // savepoint of it. Finish() ends the savepoint, then commits the group or
  // waits for the writer that does; it throws the writer's own failure or the
  // group's.
  class WriterTurn {
   public:
    explicit WriterTurn(Database& db);
    ~WriterTurn();
    WriterTurn(const WriterTurn&) = delete;
    WriterTurn& operator=(const WriterTurn&) = delete;
    void Finish(std::exception_ptr failure);
    Connection* connection = nullptr;

   private:
    Database& db_;
    std::unique_lock<std::mutex> lock_;
    uint64_t group_ = 0;
    bool finished_ = false;
  };

  void EndGroup(const std::string& error);

  explicit Database(Settings settings) : settings_(std::move(settings)) {}
  std::unique_ptr<Connection> OpenConnection(std::string* error) const;
  Lease Acquire();
  void Release(Connection* c);

  Settings settings_;
  std::mutex poolMutex_;
  std::condition_variable poolFree_;
  std::vector<std::unique_ptr<Connection>> all_;
  std::vector<Connection*> idle_;
  // Writers of this process queue here rather than spinning in SQLite's busy
  // handler; the busy time-out still covers writers from other processes.
  std::mutex writeMutex_;
  std::condition_variable groupDone_;
  std::atomic<int> writersWaiting_{0};
  std::unique_ptr<Connection> writer_;  // under writeMutex_
  bool groupOpen_ = false;
  uint64_t group_ = 0;          // the open group, or the last one
  uint64_t groupsEnded_ = 0;    // groups up to this one are committed or failed
  std::unordered_map<uint64_t, std::string> groupErrors_;  // failed groups with waiters left
  std::unordered_map<uint64_t, int> groupWaiters_;
};

}  // namespace marlo::topupd
