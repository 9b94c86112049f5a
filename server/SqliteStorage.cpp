// SqliteStorage: the embedded back end. One file in WAL mode shared by every connection of the
// pool (and by other processes on the same machine); writers take the lock at BEGIN IMMEDIATE and
// wait for it in short sleeps; a wait past the limit is a StorageConflict the request retries.
#include "server/Storage.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace server {

namespace {

// How long a writer waits for another's transaction before its request starts again.
constexpr auto kBusyLimit = std::chrono::seconds(5);

[[noreturn]] void fail(sqlite3* db, int code, const std::string& what) {
  const std::string message = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  const int primary = code & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw StorageConflict(message);
  throw std::runtime_error(message);
}

class SqliteStatement final : public PreparedStatement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
  ~SqliteStatement() override { sqlite3_finalize(statement_); }

  void bindInteger(int index, int64_t value) override {
    sqlite3_bind_int64(statement_, index, value);
  }
  void bindReal(int index, double value) override { sqlite3_bind_double(statement_, index, value); }
  void bindText(int index, std::string_view value) override {
    sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
  }
  bool step() override {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    fail(db_, code, "SQL step");
  }
  int64_t integer(int column) const override { return sqlite3_column_int64(statement_, column); }
  double real(int column) const override { return sqlite3_column_double(statement_, column); }
  std::string text(int column) const override {
    const unsigned char* value = sqlite3_column_text(statement_, column);
    return value ? std::string(reinterpret_cast<const char*>(value),
                               sqlite3_column_bytes(statement_, column))
                 : std::string();
  }
  bool isNull(int column) const override {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
  }
  void reset() override {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_;
};

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(const std::string& path) {
    const int code =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
      fail(nullptr, code, "opening " + path);
    }
    // SQLite's own busy wait sleeps up to 100 ms a turn; a writer that waits behind another's
    // millisecond transaction should wake sooner.
    sqlite3_busy_handler(db_, &SqliteConnection::onBusy, this);
    exec("PRAGMA journal_mode=WAL");
    // NORMAL in WAL mode keeps every committed transaction across a crash of the process; only an
    // operating-system crash may lose the last ones.
    exec("PRAGMA synchronous=NORMAL");
    exec("PRAGMA foreign_keys=ON");
  }
  ~SqliteConnection() override {
    clearCache();
    sqlite3_close(db_);
  }

  Backend backend() const override { return Backend::sqlite; }

  void exec(const char* sql) override {
    char* error = nullptr;
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
      const std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      fail(nullptr, code, "SQL: " + message);
    }
  }
  int changes() const override { return sqlite3_changes(db_); }
  int64_t clockMillis() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  void begin(Isolation) override {
    busySince_ = {};
    exec("BEGIN IMMEDIATE");
  }
  int schemaVersion() override {
    Statement statement = prepare("PRAGMA user_version");
    statement.step();
    return static_cast<int>(statement.integer(0));
  }
  void setSchemaVersion(int version) override {
    exec(("PRAGMA user_version=" + std::to_string(version)).c_str());
  }
  std::string dialect(const std::string& schemaSql) const override { return schemaSql; }

 protected:
  std::unique_ptr<PreparedStatement> compile(const char* sql) override {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) fail(db_, code, sql);
    return std::make_unique<SqliteStatement>(db_, statement);
  }

 private:
  static int onBusy(void* self, int attempt) {
    auto& connection = *static_cast<SqliteConnection*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) connection.busySince_ = now;
    if (now - connection.busySince_ > kBusyLimit) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(attempt < 20 ? 50 : 500));
    return 1;
  }

  sqlite3* db_ = nullptr;
  std::chrono::steady_clock::time_point busySince_;
};

}  // namespace

std::unique_ptr<Connection> openSqlite(const std::string& path) {
  return std::make_unique<SqliteConnection>(path);
}

}  // namespace server
