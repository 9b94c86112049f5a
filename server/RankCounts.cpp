// RankCounts: the bucket counts of the rank classes and the place read from them (see
// RankCounts.h and the rank_counts table of Schema.cpp).
#include "server/RankCounts.h"

namespace server {

namespace {

constexpr int kLevels = 5;
constexpr int kBucketBits = 6;  // 64 buckets of a level in one bucket of the level above

int64_t bucketOf(int64_t score, int level) { return score >> (kBucketBits * level); }

}  // namespace

void countRankScore(Connection& db, int64_t day, int rankClass, std::optional<int64_t> before,
                    int64_t after) {
  if (before && *before >= after) return;
  // One statement for every level: per level the old bucket loses the entry and the new one
  // gains it, rows of no change left out. Rows go in (level, bucket) order, the same in every
  // transaction, so that two writers of one class never wait for each other in a cycle.
  Statement move = db.prepare(
      "INSERT INTO rank_counts (day, class, level, bucket, players) "
      "SELECT CAST(? AS BIGINT), CAST(? AS BIGINT), column1, column2, column3 FROM (VALUES "
      "(0, CAST(? AS BIGINT), CAST(? AS BIGINT)), (0, CAST(? AS BIGINT), CAST(? AS BIGINT)), "
      "(1, CAST(? AS BIGINT), CAST(? AS BIGINT)), (1, CAST(? AS BIGINT), CAST(? AS BIGINT)), "
      "(2, CAST(? AS BIGINT), CAST(? AS BIGINT)), (2, CAST(? AS BIGINT), CAST(? AS BIGINT)), "
      "(3, CAST(? AS BIGINT), CAST(? AS BIGINT)), (3, CAST(? AS BIGINT), CAST(? AS BIGINT)), "
      "(4, CAST(? AS BIGINT), CAST(? AS BIGINT)), (4, CAST(? AS BIGINT), CAST(? AS BIGINT))"
      ") AS moves WHERE column3 <> 0 "
      "ON CONFLICT (day, class, level, bucket) DO UPDATE SET "
      "players = rank_counts.players + excluded.players");
  move.bind(day).bind(rankClass);
  for (int level = 0; level < kLevels; ++level) {
    const int64_t to = bucketOf(after, level);
    const bool moves = !before || bucketOf(*before, level) != to;
    move.bind(before ? bucketOf(*before, level) : to).bind(moves && before ? -1 : 0);
    move.bind(to).bind(moves ? 1 : 0);
  }
  move.run();
}

// One more than the entries ahead: those of a higher score, counted from the buckets (per level,
// the buckets above the player's own that share its bucket of the level above; at the top level
// every bucket above), and those of the same score that came earlier or, at the same time, have
// a lower id, counted on the rank_standing index.
int rankInClass(Connection& db, int64_t day, int rankClass, int64_t accountId) {
  Statement read = db.prepare(
      "SELECT 1 + "
      "(SELECT COALESCE(SUM(c.players), 0) FROM rank_counts c WHERE c.day = e.day AND "
      "c.class = e.class AND c.level = 0 AND c.bucket > e.score AND "
      "c.bucket < (e.score / 64 + 1) * 64) + "
      "(SELECT COALESCE(SUM(c.players), 0) FROM rank_counts c WHERE c.day = e.day AND "
      "c.class = e.class AND c.level = 1 AND c.bucket > e.score / 64 AND "
      "c.bucket < (e.score / 4096 + 1) * 64) + "
      "(SELECT COALESCE(SUM(c.players), 0) FROM rank_counts c WHERE c.day = e.day AND "
      "c.class = e.class AND c.level = 2 AND c.bucket > e.score / 4096 AND "
      "c.bucket < (e.score / 262144 + 1) * 64) + "
      "(SELECT COALESCE(SUM(c.players), 0) FROM rank_counts c WHERE c.day = e.day AND "
      "c.class = e.class AND c.level = 3 AND c.bucket > e.score / 262144 AND "
      "c.bucket < (e.score / 16777216 + 1) * 64) + "
      "(SELECT COALESCE(SUM(c.players), 0) FROM rank_counts c WHERE c.day = e.day AND "
      "c.class = e.class AND c.level = 4 AND c.bucket > e.score / 16777216) + "
      "(SELECT COUNT(*) FROM rank_entries o WHERE o.day = e.day AND o.class = e.class AND "
      "o.score = e.score AND o.updated < e.updated) + "
      "(SELECT COUNT(*) FROM rank_entries o WHERE o.day = e.day AND o.class = e.class AND "
      "o.score = e.score AND o.updated = e.updated AND o.acct_id < e.acct_id) "
      "FROM rank_entries e WHERE e.day = ? AND e.acct_id = ? AND e.class = ?");
  read.bind(day).bind(accountId).bind(rankClass);
  return read.step() ? static_cast<int>(read.integer(0)) : 0;
}

}  // namespace server
