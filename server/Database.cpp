// Database: SQLite connection, statement cache and the schema migrations (see Database.h).
#include "server/Database.h"

#include <stdexcept>

namespace server {

namespace {

// Each entry moves the schema from version i to i + 1; entries are never edited once shipped,
// new ones are appended.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE accounts (
  id INTEGER PRIMARY KEY,
  acct TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  kind INTEGER NOT NULL DEFAULT 0,
  channel INTEGER NOT NULL DEFAULT 0,
  nick TEXT UNIQUE,
  pic_id INTEGER NOT NULL DEFAULT 1000,
  coin INTEGER NOT NULL DEFAULT 0 CHECK (coin >= 0),
  exp INTEGER NOT NULL DEFAULT 0,
  prestige INTEGER NOT NULL DEFAULT 0 CHECK (prestige >= 0),
  winner INTEGER NOT NULL DEFAULT 0,
  loser INTEGER NOT NULL DEFAULT 0,
  hiscore INTEGER NOT NULL DEFAULT 0,
  hilines INTEGER NOT NULL DEFAULT 0,
  week INTEGER NOT NULL DEFAULT 0,
  wkhiscore INTEGER NOT NULL DEFAULT 0,
  wkhilines INTEGER NOT NULL DEFAULT 0,
  gold_count INTEGER NOT NULL DEFAULT 0,
  silver_count INTEGER NOT NULL DEFAULT 0,
  bronze_count INTEGER NOT NULL DEFAULT 0,
  luck_count INTEGER NOT NULL DEFAULT 0,
  gold_cup INTEGER NOT NULL DEFAULT 0,
  silver_cup INTEGER NOT NULL DEFAULT 0,
  bronze_cup INTEGER NOT NULL DEFAULT 0,
  gold_medal INTEGER NOT NULL DEFAULT 0,
  silver_medal INTEGER NOT NULL DEFAULT 0,
  bronze_medal INTEGER NOT NULL DEFAULT 0,
  first_recharge INTEGER NOT NULL DEFAULT 0,
  first_award_taken INTEGER NOT NULL DEFAULT 0,
  first_play_taken INTEGER NOT NULL DEFAULT 0,
  vitality INTEGER NOT NULL DEFAULT 5,
  vitality_since INTEGER NOT NULL DEFAULT 0,
  rolls INTEGER NOT NULL DEFAULT 0,
  relives INTEGER NOT NULL DEFAULT 0,
  tools_paid INTEGER NOT NULL DEFAULT 0,
  total_lines INTEGER NOT NULL DEFAULT 0,
  total_mushrooms INTEGER NOT NULL DEFAULT 0,
  total_rolls INTEGER NOT NULL DEFAULT 0,
  login_days INTEGER NOT NULL DEFAULT 0,
  last_login_day INTEGER NOT NULL DEFAULT -1,
  character_id INTEGER NOT NULL DEFAULT 0,
  character_show INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL
);
CREATE TABLE tokens (
  token_hash TEXT PRIMARY KEY,
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  expires INTEGER NOT NULL
);
CREATE INDEX tokens_by_account ON tokens(acct_id);
CREATE TABLE ledger (
  id INTEGER PRIMARY KEY,
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  delta INTEGER NOT NULL,
  balance INTEGER NOT NULL CHECK (balance >= 0),
  reason TEXT NOT NULL,
  ref TEXT NOT NULL DEFAULT '',
  created INTEGER NOT NULL
);
CREATE INDEX ledger_by_account ON ledger(acct_id);
CREATE TABLE missions (
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  pass_level INTEGER NOT NULL,
  star INTEGER NOT NULL,
  score INTEGER NOT NULL,
  game_time INTEGER NOT NULL,
  PRIMARY KEY (acct_id, pass_level)
);
CREATE TABLE matches (
  id INTEGER PRIMARY KEY,
  creator INTEGER NOT NULL REFERENCES accounts(id),
  invitee INTEGER NOT NULL REFERENCES accounts(id),
  level INTEGER NOT NULL,
  map_id INTEGER NOT NULL,
  status INTEGER NOT NULL DEFAULT 0,
  round INTEGER NOT NULL DEFAULT 1,
  winner INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL,
  updated INTEGER NOT NULL
);
CREATE INDEX matches_by_creator ON matches(creator);
CREATE INDEX matches_by_invitee ON matches(invitee);
CREATE TABLE match_scores (
  match_id INTEGER NOT NULL REFERENCES matches(id),
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  round INTEGER NOT NULL,
  score INTEGER NOT NULL,
  finished INTEGER NOT NULL,
  PRIMARY KEY (match_id, acct_id, round)
);
CREATE TABLE match_messages (
  id INTEGER PRIMARY KEY,
  match_id INTEGER NOT NULL REFERENCES matches(id),
  sender INTEGER NOT NULL REFERENCES accounts(id),
  msg TEXT NOT NULL,
  seen INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL
);
CREATE INDEX messages_by_match ON match_messages(match_id);
CREATE TABLE rank_entries (
  day INTEGER NOT NULL,
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  class INTEGER NOT NULL,
  score INTEGER NOT NULL,
  updated INTEGER NOT NULL,
  PRIMARY KEY (day, acct_id)
);
CREATE INDEX rank_by_class ON rank_entries(day, class, score);
CREATE TABLE rank_awards (
  day INTEGER NOT NULL,
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  class INTEGER NOT NULL,
  rank_index INTEGER NOT NULL,
  coin INTEGER NOT NULL,
  prestige INTEGER NOT NULL,
  luck_coin INTEGER NOT NULL,
  taken INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (day, acct_id)
);
CREATE TABLE awarded_days (day INTEGER PRIMARY KEY);
CREATE TABLE vitality_purchases (
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  day INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY (acct_id, day)
);
CREATE TABLE reward_orders (
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  slot INTEGER NOT NULL,
  target_id INTEGER NOT NULL REFERENCES accounts(id),
  mark INTEGER NOT NULL,
  addexp INTEGER NOT NULL,
  beaten INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (acct_id, slot)
);
CREATE TABLE orders (
  id INTEGER PRIMARY KEY,
  order_number TEXT NOT NULL UNIQUE,
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  goods_id INTEGER NOT NULL,
  coins INTEGER NOT NULL,
  money REAL NOT NULL,
  product_id TEXT NOT NULL,
  channel TEXT NOT NULL,
  status INTEGER NOT NULL DEFAULT 0,
  store_txn TEXT UNIQUE,
  created INTEGER NOT NULL,
  credited INTEGER
);
CREATE TABLE used_receipts (
  receipt_hash TEXT PRIMARY KEY,
  order_id INTEGER NOT NULL REFERENCES orders(id)
);
CREATE TABLE cards (
  cardno TEXT PRIMARY KEY,
  password_hash TEXT NOT NULL,
  coins INTEGER NOT NULL,
  used_by INTEGER REFERENCES orders(id)
);
CREATE TABLE provider_accounts (
  email TEXT PRIMARY KEY,
  password_hash TEXT NOT NULL,
  balance INTEGER NOT NULL DEFAULT 0 CHECK (balance >= 0),
  created INTEGER NOT NULL
);
CREATE TABLE provider_sessions (
  session_hash TEXT PRIMARY KEY,
  email TEXT NOT NULL REFERENCES provider_accounts(email),
  expires INTEGER NOT NULL
);
CREATE TABLE owned_pics (
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  pic_id INTEGER NOT NULL,
  PRIMARY KEY (acct_id, pic_id)
);
CREATE TABLE task_rewards (
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  task_type INTEGER NOT NULL,
  reward_count INTEGER NOT NULL,
  PRIMARY KEY (acct_id, task_type)
);
CREATE TABLE daily_marks (
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  day INTEGER NOT NULL,
  kind TEXT NOT NULL,
  PRIMARY KEY (acct_id, day, kind)
);
CREATE TABLE gifts (
  id INTEGER PRIMARY KEY,
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  type INTEGER NOT NULL,
  number INTEGER NOT NULL,
  gift_name TEXT NOT NULL,
  describe TEXT NOT NULL,
  taken INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX gifts_by_account ON gifts(acct_id);
CREATE TABLE notices (
  id INTEGER PRIMARY KEY,
  version INTEGER NOT NULL,
  title TEXT NOT NULL,
  content TEXT NOT NULL,
  created INTEGER NOT NULL
);
CREATE TABLE feedback (
  id INTEGER PRIMARY KEY,
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  content TEXT NOT NULL,
  created INTEGER NOT NULL
);
CREATE TABLE match_end_replies (
  acct_id INTEGER NOT NULL REFERENCES accounts(id),
  request_hash TEXT NOT NULL,
  reply TEXT NOT NULL,
  created INTEGER NOT NULL,
  PRIMARY KEY (acct_id, request_hash)
);
CREATE TABLE uploads (
  id INTEGER PRIMARY KEY,
  acct_id INTEGER REFERENCES accounts(id),
  path TEXT NOT NULL,
  bytes INTEGER NOT NULL,
  created INTEGER NOT NULL
);
CREATE TABLE rate_marks (
  acct_id INTEGER NOT NULL,
  kind TEXT NOT NULL,
  at INTEGER NOT NULL,
  PRIMARY KEY (acct_id, kind)
);
INSERT INTO notices (version, title, content, created)
  VALUES (1, 'Welcome', 'Welcome to the development server.|Matches, rank challenge and shop are open.', 0);
)sql",
    // Expired match-end replies are deleted by age.
    R"sql(
CREATE INDEX match_end_replies_by_age ON match_end_replies(acct_id, created);
)sql",
};

// Accepts the two success codes of stepping as well as SQLITE_OK. The message comes from the
// connection's last error, so call this directly after the SQLite call it judges.
void check(sqlite3* db, int code, const char* what) {
  if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

// The cache keeps ownership, so the statement is reset rather than finalized. The reset ends a
// half-read query and the locks it holds; bindings survive a reset and are therefore cleared
// separately. A Statement must not outlive its Database, whose destructor finalizes the handle.
Statement::~Statement() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

// Parameter positions start at 1 in SQLite and advance with each call, so the order of a bind
// chain must match the order of the '?' marks. A value used twice in the SQL is bound twice, as
// changeCoins does with its delta.
Statement& Statement::bind(int64_t value) {
  sqlite3_bind_int64(statement_, nextIndex_++, value);
  return *this;
}

Statement& Statement::bind(double value) {
  sqlite3_bind_double(statement_, nextIndex_++, value);
  return *this;
}

Statement& Statement::bind(std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a temporary string may be
  // bound. The explicit size means that the view needs no terminating zero.
  sqlite3_bind_text(statement_, nextIndex_++, value.data(), static_cast<int>(value.size()),
                    SQLITE_TRANSIENT);
  return *this;
}

bool Statement::step() {
  // SQLite answers with a row, with completion or with an error; only the first two become a bool.
  // The connection for the error text is fetched from the statement, because this class stores no
  // Database.
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  throw std::runtime_error(std::string("SQL step: ") +
                           sqlite3_errmsg(sqlite3_db_handle(statement_)));
}

void Statement::run() {
  // Rows that come back are stepped over unread, so the statement reaches its end even if it
  // returns some.
  while (step()) {
  }
}

// Columns count from 0, unlike bind positions. Read them only after step() has returned true; a
// NULL reads as 0, so use isNull where the difference matters.
int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }
double Statement::real(int column) const { return sqlite3_column_double(statement_, column); }
// Ask this before reading the same column as another type: SQLite leaves the reported type
// undefined after a conversion.
bool Statement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string Statement::text(int column) const {
  // The text is fetched before its byte count, so the count refers to the UTF-8 form. SQL NULL
  // gives a null pointer and becomes an empty string; the explicit length keeps embedded zero
  // bytes.
  const unsigned char* value = sqlite3_column_text(statement_, column);
  return value ? std::string(reinterpret_cast<const char*>(value),
                             sqlite3_column_bytes(statement_, column))
               : std::string();
}

Database::Database(const std::string& path) {
  check(nullptr,
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
        "opening the database");
  sqlite3_busy_timeout(db_, 5000);
  exec("PRAGMA journal_mode=WAL");
  // NORMAL in WAL mode keeps every committed transaction across a crash of the process; only an
  // operating-system crash may lose the last ones.
  exec("PRAGMA synchronous=NORMAL");
  // SQLite keeps this setting per connection and not in the file, so it has to be repeated at
  // every opening for the REFERENCES clauses to be enforced.
  exec("PRAGMA foreign_keys=ON");
  migrate();
}

Database::~Database() {
  // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
  // ones.
  for (auto& [sql, statement] : cache_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

// The cache key is the address of the text, not its content, so pass string literals or other text
// that stays unchanged at its address for the life of the Database. Two live Statements from the
// same pointer would share one SQLite handle and disturb each other's bindings and rows; let the
// first go out of scope before preparing it again.
Statement Database::prepare(const char* sql) {
  auto found = cache_.find(sql);
  if (found != cache_.end()) return Statement(found->second);
  sqlite3_stmt* statement = nullptr;
  // A failure throws before the cache is touched, so only usable statements are stored. The SQL
  // text itself serves as the start of the error message.
  check(db_, sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), sql);
  cache_.emplace(sql, statement);
  // The object is built directly in the caller's variable. Statement cannot be copied, and a
  // second object on the same handle would reset it on destruction.
  return Statement(statement);
}

// Runs all statements in the text one after another, which the migrations need, since prepare
// compiles only the first. It binds no values and bypasses the cache.
void Database::exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // The message is copied before sqlite3_free releases SQLite's buffer, so the exception owns
    // its text.
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("SQL: " + message);
  }
}

// user_version is a number in the database file that SQLite itself does not interpret; it is 0 in
// a new file. The local Statement is reset on return, so no read stays open when migrate() begins
// its transaction.
int Database::schemaVersion() {
  Statement statement = prepare("PRAGMA user_version");
  statement.step();
  return static_cast<int>(statement.integer(0));
}

void Database::migrate() {
  const int latest = static_cast<int>(sizeof kMigrations / sizeof kMigrations[0]);
  // The version is the index of the next entry to run. With two entries, a new file runs 0 and
  // then 1, a file at version 1 runs only the second, and a file at 2 or higher runs none.
  for (int version = schemaVersion(); version < latest; ++version) {
    // Schema change and version bump share one transaction, so a crash between them cannot leave
    // new tables under the old number, which would make the next start fail on CREATE TABLE.
    exec("BEGIN IMMEDIATE");
    try {
      exec(kMigrations[version]);
      const std::string bump = "PRAGMA user_version=" + std::to_string(version + 1);
      exec(bump.c_str());
      exec("COMMIT");
    } catch (...) {
      // Undoes the tables already created by this entry; earlier entries stay committed, and the
      // next start resumes at this one.
      exec("ROLLBACK");
      throw;
    }
  }
}

// IMMEDIATE takes the write lock at once, so a handler that reads first and writes later is not
// refused at the write because another connection wrote in between. Transactions do not nest: a
// second BEGIN on the same connection throws.
Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (!done_) {
    // An exception leaving a destructor would end the process, above all while a Refusal is
    // already unwinding the stack, so a failed rollback is swallowed.
    try {
      db_.exec("ROLLBACK");
    } catch (...) {
    }
  }
}

void Transaction::commit() {
  db_.exec("COMMIT");
  // Set only after COMMIT has succeeded; if it throws, the destructor still rolls back.
  done_ = true;
}

}  // namespace server
