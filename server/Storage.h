// Storage: the server's database behind one small interface. Handlers speak to a Connection
// (prepared statements with bound values, transactions); the Storage pool hands one connection to
// each request so requests run in parallel. Back ends: SQLite (a file, the default) and
// PostgreSQL (a "postgresql://" address); both run the one schema of Schema.cpp.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// A conflict another attempt may resolve: the database was busy past its wait, or a concurrent
// transaction made this one unserialisable. The request's transaction is rolled back and run
// again from the start.
struct StorageConflict : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The connection to the database server was lost (the server restarted, or ended this session).
// What the transaction did is gone with it; the connection is not used again.
struct StorageLost : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One prepared statement of a back end, owned by its connection's cache.
class PreparedStatement {
 public:
  virtual ~PreparedStatement() = default;
  virtual void bindInteger(int index, int64_t value) = 0;
  virtual void bindReal(int index, double value) = 0;
  virtual void bindText(int index, std::string_view value) = 0;
  virtual bool step() = 0;
  virtual int64_t integer(int column) const = 0;
  virtual double real(int column) const = 0;
  virtual std::string text(int column) const = 0;
  virtual bool isNull(int column) const = 0;
  // Clears bindings and results so the statement can be used again.
  virtual void reset() = 0;
};

// A statement in use: values bind left to right, one call per '?'. Reset when destroyed.
class Statement {
 public:
  explicit Statement(PreparedStatement& statement) : statement_(&statement) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { statement_->reset(); }

  Statement& bind(int64_t value) {
    statement_->bindInteger(nextIndex_++, value);
    return *this;
  }
  Statement& bind(int value) { return bind(static_cast<int64_t>(value)); }
  Statement& bind(double value) {
    statement_->bindReal(nextIndex_++, value);
    return *this;
  }
  Statement& bind(std::string_view value) {
    statement_->bindText(nextIndex_++, value);
    return *this;
  }
  Statement& bind(const char* value) { return bind(std::string_view(value)); }
  Statement& bind(const std::string& value) { return bind(std::string_view(value)); }

  // True while a row is available; throws on an error (StorageConflict when a retry may help).
  bool step() { return statement_->step(); }
  // Runs to completion; for writes.
  void run() {
    while (step()) {
    }
  }
  int64_t integer(int column) const { return statement_->integer(column); }
  double real(int column) const { return statement_->real(column); }
  std::string text(int column) const { return statement_->text(column); }
  bool isNull(int column) const { return statement_->isNull(column); }

 private:
  PreparedStatement* statement_;
  int nextIndex_ = 1;
};

enum class Backend { sqlite, postgresql };

// How a transaction holds against others. serializable: every read-then-write holds (SQLite takes
// its write lock at the start; PostgreSQL runs SERIALIZABLE, whose page-level read locks also make
// unrelated writers of one index page conflict). rowLocks: for a request whose writes are guarded
// by row locks it takes itself and by updates in place (PostgreSQL runs REPEATABLE READ, where a
// row changed by another since the snapshot fails the update and the request runs again; SQLite
// as serializable).
enum class Isolation { serializable, rowLocks };

// One connection to the database; used by one thread at a time.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual Backend backend() const = 0;
  // A statement from the cache (keyed by the text's address), ready to bind.
  Statement prepare(const char* sql);
  // Runs statements without values (schema, transaction control).
  virtual void exec(const char* sql) = 0;
  // Rows changed by the last write.
  virtual int changes() const = 0;
  // A transaction that takes its write locks at the start on SQLite and is serialisable on
  // PostgreSQL (or holds by row locks, see Isolation), so a read-then-write inside it holds with
  // other connections and processes.
  virtual void begin(Isolation isolation) = 0;
  void commit() { exec("COMMIT"); }
  void rollback() { exec("ROLLBACK"); }
  // The database's wall clock in milliseconds since 1970: the one clock of every process that
  // shares the database (SQLite's file lives on this machine, so it is this machine's clock).
  virtual int64_t clockMillis() = 0;
  // Schema version bookkeeping and the back end's reading of the shared schema text.
  virtual int schemaVersion() = 0;
  virtual void setSchemaVersion(int version) = 0;
  virtual std::string dialect(const std::string& schemaSql) const = 0;
  // Serialises the schema migrations of processes starting together (outside a transaction;
  // SQLite's BEGIN IMMEDIATE already does).
  virtual void holdSchemaLock(bool) {}
  // True once the link to the database server is gone: the pool drops such a connection.
  virtual bool broken() const { return false; }

 protected:
  virtual std::unique_ptr<PreparedStatement> compile(const char* sql) = 0;
  // Back ends finalise their statements before they close the connection.
  void clearCache() { cache_.clear(); }

 private:
  std::vector<std::pair<const char*, std::unique_ptr<PreparedStatement>>> cache_;
};

std::unique_ptr<Connection> openSqlite(const std::string& path);
std::unique_ptr<Connection> openPostgres(const std::string& address);

// A pool of connections to one database, opened on demand up to `capacity`.
class Storage {
 public:
  // `location` is a "postgresql://" (or "postgres://") address or a SQLite file path. The first
  // connection brings the schema to the latest version.
  Storage(std::string location, int capacity);
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  class Lease {
   public:
    Lease(Storage& owner, std::unique_ptr<Connection> connection)
        : owner_(owner), connection_(std::move(connection)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { owner_.release(std::move(connection_)); }
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }
    // Puts a new connection in place of a broken one.
    void reconnect();

   private:
    Storage& owner_;
    std::unique_ptr<Connection> connection_;
  };

  // Waits for a free connection when all `capacity` are in use. A broken connection is never
  // handed out again: it is closed when it comes back and its place opened anew.
  Lease acquire();
  Backend backend() const { return backend_; }

 private:
  std::unique_ptr<Connection> connect() const;
  void release(std::unique_ptr<Connection> connection);

  const std::string location_;
  const int capacity_;
  Backend backend_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int open_ = 0;
};

bool isPostgresAddress(std::string_view location);

// Runs statements without values on a connection of its own (tests make and drop databases).
void runOnce(const std::string& address, const std::string& sql);

// Brings the schema to the latest version (Schema.cpp).
void migrate(Connection& connection);
int latestSchemaVersion();

// Begins on construction; rolls back on destruction unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& connection, Isolation isolation = Isolation::serializable)
      : connection_(connection) {
    connection_.begin(isolation);
  }
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    connection_.commit();
    done_ = true;
  }

 private:
  Connection& connection_;
  bool done_ = false;
};

}  // namespace server
