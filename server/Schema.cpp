// Schema: the tables of the game server and their migrations, one list for both back ends. The
// text is written in the SQL SQLite and PostgreSQL share; each back end's dialect() adjusts the
// few type names that differ (see Storage.h).
#include "server/Storage.h"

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
    // The order in which a match's scores came in: two in the same second keep it.
    R"sql(
ALTER TABLE match_scores ADD COLUMN played INTEGER NOT NULL DEFAULT 0;
)sql",
    // Account creations by client address and device id, for their hourly limits; a place in a
    // class counted on an index that holds the whole order of the board; the time of the
    // account's previous game or login, which bounds how long a game can have lasted.
    R"sql(
CREATE TABLE account_creations (
  scope TEXT NOT NULL,
  key TEXT NOT NULL,
  at INTEGER NOT NULL
);
CREATE INDEX account_creations_by_key ON account_creations(scope, key, at);
CREATE INDEX rank_standing ON rank_entries(day, class, score, updated, acct_id);
ALTER TABLE accounts ADD COLUMN last_play INTEGER NOT NULL DEFAULT 0;
)sql",
    // How many entries of a day's class fall in each score bucket, on five levels of buckets 64
    // times as wide as the level below (level 0: one score), so that a place is a sum over a
    // bounded number of buckets; counted from the entries already there.
    R"sql(
CREATE TABLE rank_counts (
  day INTEGER NOT NULL,
  class INTEGER NOT NULL,
  level INTEGER NOT NULL,
  bucket INTEGER NOT NULL,
  players INTEGER NOT NULL,
  PRIMARY KEY (day, class, level, bucket)
);
INSERT INTO rank_counts (day, class, level, bucket, players)
  SELECT day, class, 0, score, COUNT(*) FROM rank_entries GROUP BY day, class, score;
INSERT INTO rank_counts (day, class, level, bucket, players)
  SELECT day, class, 1, score / 64, COUNT(*) FROM rank_entries GROUP BY day, class, score / 64;
INSERT INTO rank_counts (day, class, level, bucket, players)
  SELECT day, class, 2, score / 4096, COUNT(*) FROM rank_entries GROUP BY day, class, score / 4096;
INSERT INTO rank_counts (day, class, level, bucket, players)
  SELECT day, class, 3, score / 262144, COUNT(*) FROM rank_entries
  GROUP BY day, class, score / 262144;
INSERT INTO rank_counts (day, class, level, bucket, players)
  SELECT day, class, 4, score / 16777216, COUNT(*) FROM rank_entries
  GROUP BY day, class, score / 16777216;
)sql",
};

}  // namespace

// kMigrations is an array here, not a pointer, so the division gives its number of texts, now 5.
// That number is also the version a fully migrated database carries: appending a text raises it to
// 6 with no other constant to edit.
int latestSchemaVersion() { return static_cast<int>(sizeof kMigrations / sizeof kMigrations[0]); }

// Brings the connected database up to the newest version by running the texts it has not had yet,
// all in one transaction and under the schema lock. A database at version 3 runs kMigrations[3]
// and kMigrations[4] and ends at 5. One already at 5 runs no text, and one with a higher number is
// left as it is, since the loop counts upwards and there is no way back down.
void migrate(Connection& connection) {
  const int latest = latestSchemaVersion();
  // The lock is asked for before the version is read. Two servers starting on one database could
  // otherwise both read version 3 and both try to create account_creations, and the second would
  // fail. The call stands outside the try block, so when it throws, the handler does not give back
  // a lock that was not obtained.
  connection.holdSchemaLock(true);
  // The lock is not tied to a scope, so each way out has to release it by hand: the handler after
  // an exception, the last line after success. A return placed inside this block would leave the
  // function with the lock still held.
  try {
    // Declared inside the try block on purpose: when something throws, the transaction object is
    // destroyed before the handler's body runs, and on success it is destroyed at the end of the
    // block. Either way it is gone before the schema lock is released, so no other starter gets
    // the lock in the middle of it.
    Transaction transaction(connection);
    // The stored version is also the index of the next text to run, because entry i leads from
    // version i to i + 1. It is read once, inside the transaction, and the loop counts on from
    // there. This is why entries must keep their places: an entry inserted in the middle would
    // shift the later ones, and databases past that point would skip it.
    for (int version = connection.schemaVersion(); version < latest; ++version) {
      // Each text may hold several statements and build on the ones before: the last counts the
      // rank_entries rows that the first made room for. There a score of 5000 falls in bucket 5000
      // on level 0, 78 on level 1 (5000 / 64), 1 on level 2 (5000 / 4096) and 0 on levels 3 and 4.
      // The string from dialect() lives at least to the end of this statement, which keeps the
      // c_str() pointer good for the call; keep both in one statement.
      connection.exec(connection.dialect(kMigrations[version]).c_str());
      // Stores the number of texts applied so far, so it is version + 1: after kMigrations[4] it
      // says 5. It is written while the same transaction is open, so that tables and number belong
      // together. A number lagging behind the tables would make the next start repeat a CREATE
      // TABLE and fail.
      connection.setSchemaVersion(version + 1);
    }
    // Reached when every pending text has run. An exception in the second of two pending texts
    // skips it, so the first is not committed on its own either.
    transaction.commit();
  } catch (...) {
    connection.holdSchemaLock(false);
    // The bare throw passes on the original exception with its own type and message, so the caller
    // learns what went wrong in the migration and does not go on as if the tables were up to date.
    throw;
  }
  // Comes after the commit, so whoever gets the lock next reads the new version and finds nothing
  // left to run. It stands outside the try block, so if this call throws, the handler does not
  // release a second time.
  connection.holdSchemaLock(false);
}

}  // namespace server
