// RankCounts: a player's place in a day's rank class without reading the class. Beside each
// entry the database keeps how many entries of the class fall in each score bucket, on five
// levels of buckets (level 0 holds one score, each level above 64 times as wide), changed in the
// same transaction as the score; a place is a sum over at most 64 buckets a level plus the
// entries of exactly the same score that stand ahead.
#pragma once

#include "server/Storage.h"

#include <cstdint>
#include <optional>

namespace server {

// Moves an entry of (day, class) from score `before` (none: a new entry) to `after` in the
// bucket counts; a score that did not rise changes nothing.
void countRankScore(Connection& db, int64_t day, int rankClass, std::optional<int64_t> before,
                    int64_t after);

// The player's place in a day's class by the board's order (higher score first, then the
// earlier score, then the lower account id), 0 when the player has no entry in it.
int rankInClass(Connection& db, int64_t day, int rankClass, int64_t accountId);

}  // namespace server
