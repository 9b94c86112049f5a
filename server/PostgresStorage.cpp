// PostgresStorage: the shared back end for several server processes (libpq). Statements are
// prepared on the server with "$n" placeholders written from the shared '?' form; values travel
// as text. Transactions are serialisable, so a read-then-write holds against every other
// process; a serialisation failure, deadlock or unique-key race is a StorageConflict that the
// request retries.
#include "server/Storage.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace server {

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// SQLSTATEs that another attempt of the whole transaction may get past.
bool retryable(const char* state) {
  if (!state) return false;
  const std::string_view code(state);
  return code == "40001" || code == "40P01" || code == "23505";
}

Result check(PGconn* connection, PGresult* raw, const char* what) {
  Result result(raw, &PQclear);
  const ExecStatusType state = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
  if (state == PGRES_COMMAND_OK || state == PGRES_TUPLES_OK) return result;
  const std::string message =
      std::string(what) + ": " + (raw ? PQresultErrorMessage(raw) : PQerrorMessage(connection));
  if (PQstatus(connection) != CONNECTION_OK) throw StorageLost(message);
  if (raw && retryable(PQresultErrorField(raw, PG_DIAG_SQLSTATE))) throw StorageConflict(message);
  throw std::runtime_error(message);
}

// True when the call whose '(' is at `open` has a comma at its own depth: MAX(a, b), not MAX(a).
bool hasSecondArgument(const char* open) {
  int depth = 0;
  for (const char* c = open; *c; ++c) {
    if (*c == '(') ++depth;
    if (*c == ')' && --depth == 0) return false;
    if (*c == ',' && depth == 1) return true;
  }
  return false;
}

// The shared statement text in PostgreSQL's words: "?" placeholders become "$1", "$2", ...;
// SQLite's scalar MAX(a, b) and MIN(a, b) become GREATEST and LEAST. Quoted text is left alone.
std::string numberPlaceholders(const char* sql, int& count) {
  std::string out;
  bool quoted = false;
  count = 0;
  for (const char* c = sql; *c; ++c) {
    if (*c == '\'') quoted = !quoted;
    const bool word =
        c == sql || !(std::isalnum(static_cast<unsigned char>(c[-1])) || c[-1] == '_');
    if (!quoted && word && (std::strncmp(c, "MAX(", 4) == 0 || std::strncmp(c, "MIN(", 4) == 0) &&
        hasSecondArgument(c + 3)) {
      out += c[1] == 'A' ? "GREATEST" : "LEAST";
      c += 2;
      continue;
    }
    if (*c == '?' && !quoted) {
      out += '$';
      out += std::to_string(++count);
    } else {
      out += *c;
    }
  }
  return out;
}

class PostgresConnection;

class PostgresStatement final : public PreparedStatement {
 public:
  PostgresStatement(PostgresConnection& owner, std::string name, const char* sql, int parameters)
      : owner_(owner),
        name_(std::move(name)),
        sql_(sql),
        values_(static_cast<size_t>(parameters)) {}

  void bindInteger(int index, int64_t value) override { set(index, std::to_string(value)); }
  void bindReal(int index, double value) override {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    set(index, text);
  }
  void bindText(int index, std::string_view value) override { set(index, std::string(value)); }
  bool step() override;
  int64_t integer(int column) const override {
    const char* value = PQgetvalue(result_.get(), row_, column);
    if (value[0] == 't' && value[1] == '\0') return 1;  // booleans
    if (value[0] == 'f' && value[1] == '\0') return 0;
    char* end = nullptr;
    const long long whole = std::strtoll(value, &end, 10);
    // Sums and averages come back as numerics that may carry a fraction.
    return *end == '.' ? static_cast<int64_t>(std::strtod(value, nullptr)) : whole;
  }
  double real(int column) const override {
    return std::strtod(PQgetvalue(result_.get(), row_, column), nullptr);
  }
  std::string text(int column) const override {
    return std::string(PQgetvalue(result_.get(), row_, column),
                       static_cast<size_t>(PQgetlength(result_.get(), row_, column)));
  }
  bool isNull(int column) const override { return PQgetisnull(result_.get(), row_, column) != 0; }
  void reset() override {
    result_.reset();
    row_ = -1;
    for (std::string& value : values_) value.clear();
  }

 private:
  void set(int index, std::string value) {
    if (index < 1 || static_cast<size_t>(index) > values_.size())
      throw std::runtime_error("SQL: more values than placeholders in " + name_);
    values_[static_cast<size_t>(index) - 1] = std::move(value);
  }

  PostgresConnection& owner_;
  std::string name_;
  const char* sql_;  // the statement's text, for messages (never its values)
  std::vector<std::string> values_;
  Result result_{nullptr, &PQclear};
  int row_ = -1;
};

class PostgresConnection final : public Connection {
 public:
  explicit PostgresConnection(const std::string& address)
      : connection_(PQconnectdb(address.c_str())) {
    if (PQstatus(connection_) != CONNECTION_OK) {
      // The message names host and database, never the password.
      const std::string message = PQerrorMessage(connection_);
      PQfinish(connection_);
      connection_ = nullptr;
      throw std::runtime_error("connecting to PostgreSQL: " + message);
    }
    exec("SET client_min_messages = warning");
  }
  ~PostgresConnection() override {
    clearCache();
    PQfinish(connection_);
  }

  Backend backend() const override { return Backend::postgresql; }
  void exec(const char* sql) override {
    Result result = check(connection_, PQexec(connection_, sql), "SQL");
    changes_ = std::atoi(PQcmdTuples(result.get()));
  }
  int changes() const override { return changes_; }
  void begin(Isolation isolation) override {
    exec(isolation == Isolation::rowLocks ? "BEGIN ISOLATION LEVEL REPEATABLE READ"
                                          : "BEGIN ISOLATION LEVEL SERIALIZABLE");
  }
  // The server's clock as it reads now (now() would be the transaction's start).
  int64_t clockMillis() override {
    Statement clock =
        prepare("SELECT CAST(EXTRACT(EPOCH FROM clock_timestamp()) * 1000 AS BIGINT)");
    clock.step();
    return clock.integer(0);
  }
  int schemaVersion() override {
    exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
    Statement version = prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    version.step();
    return static_cast<int>(version.integer(0));
  }
  void setSchemaVersion(int version) override {
    exec("DELETE FROM schema_version");
    exec(("INSERT INTO schema_version (version) VALUES (" + std::to_string(version) + ")").c_str());
  }
  std::string dialect(const std::string& schemaSql) const override {
    std::string sql = schemaSql;
    replaceAll(sql, "INTEGER PRIMARY KEY", "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    replaceAll(sql, "INTEGER", "BIGINT");
    replaceAll(sql, " REAL ", " DOUBLE PRECISION ");
    return sql;
  }
  // A session lock taken before the migration's transaction, so its snapshot already sees the
  // schema another process has just finished.
  void holdSchemaLock(bool hold) override {
    exec(hold ? "SELECT pg_advisory_lock(7160218)" : "SELECT pg_advisory_unlock(7160218)");
  }

  bool broken() const override { return PQstatus(connection_) != CONNECTION_OK; }

  PGconn* raw() const { return connection_; }
  void setChanges(int changes) { changes_ = changes; }

 protected:
  std::unique_ptr<PreparedStatement> compile(const char* sql) override {
    int parameters = 0;
    const std::string text = numberPlaceholders(sql, parameters);
    // Not "s" + a temporary, which trips a false -Wrestrict of GCC 12.
    std::string name = std::to_string(++statements_);
    name.insert(name.begin(), 's');
    check(connection_, PQprepare(connection_, name.c_str(), text.c_str(), 0, nullptr), sql);
    return std::make_unique<PostgresStatement>(*this, std::move(name), sql, parameters);
  }

 private:
  static void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }

  PGconn* connection_;
  int changes_ = 0;
  int statements_ = 0;
};

bool PostgresStatement::step() {
  if (row_ < 0 && !result_) {
    std::vector<const char*> values;
    values.reserve(values_.size());
    for (const std::string& value : values_) values.push_back(value.c_str());
    result_ = check(owner_.raw(),
                    PQexecPrepared(owner_.raw(), name_.c_str(), static_cast<int>(values.size()),
                                   values.data(), nullptr, nullptr, 0),
                    sql_);
    owner_.setChanges(std::atoi(PQcmdTuples(result_.get())));
  }
  ++row_;
  return row_ < PQntuples(result_.get());
}

}  // namespace

std::unique_ptr<Connection> openPostgres(const std::string& address) {
  return std::make_unique<PostgresConnection>(address);
}

void runOnce(const std::string& address, const std::string& sql) {
  PostgresConnection connection(address);
  connection.exec(sql.c_str());
}

}  // namespace server
