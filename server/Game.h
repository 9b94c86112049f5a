// Game: the rules that several handler groups share — the coin ledger, levels and experience,
// vitality, account profiles, name checks and the match types of the match end.
#pragma once

#include "server/GameServer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace server {

// Match types as the match end reports them (the client's game kind plus one).
namespace matchType {
constexpr int oneAgainstOne = 1;
constexpr int rankAdvanced = 2;
constexpr int rewardOrder = 3;
constexpr int rankPrimary = 4;
constexpr int rankMiddle = 5;
}  // namespace matchType
constexpr bool isRankChallenge(int type) {
  return type == matchType::rankAdvanced || type == matchType::rankPrimary ||
         type == matchType::rankMiddle;
}

// Rank classes of the daily challenge, by the level the player chose first that day.
enum RankClass { lowNewbie = 0, highNewbie = 1, ace = 2, elite = 3 };
const char* rankClassName(int rankClass);
// Coins and prestige of places 1 to 3 (and the luck award) of a class.
int rankAwardCoins(int rankClass, int rankIndex);
int rankAwardPrestige(int rankClass, int rankIndex);

// Every coin change: one ledger row and the balance, in the caller's transaction. A change that
// would take the balance below 0 is refused with notEnoughCoins. Returns the new balance.
int64_t changeCoins(Call& call, int64_t accountId, int64_t delta, const char* reason,
                    const std::string& reference);
int64_t coinsOf(Call& call, int64_t accountId);

// Levels: level L starts at 50·L·(L−1) experience.
int levelForExp(int64_t exp);
int64_t expForLevel(int level);
int expPercent(int64_t exp);
// Adds experience; every level it reaches pays the level-up coins through the ledger. Returns
// the coins so paid (0 when the level stayed).
int64_t addExperience(Call& call, int64_t accountId, int64_t amount);
void addPrestige(Call& call, int64_t accountId, int64_t amount);

// The tools the account may carry: those its level or its highest passed mission opens, and
// the first-charge tools once it has made a money purchase.
std::vector<const Tool*> toolsOpenTo(Call& call, int64_t accountId);

struct Vitality {
  int points;
  int secondsToNext;  // 0 when full
};
// Brings the stored vitality up to date (one point per period, at most the maximum).
Vitality currentVitality(Call& call, int64_t accountId);
// Uses one point or refuses with noVitality.
Vitality useVitality(Call& call, int64_t accountId);
void addVitality(Call& call, int64_t accountId, int points);

// The account's profile members, as the login's "user_detail" and the profile replies carry them.
nlohmann::json userDetail(Call& call, int64_t accountId);
bool accountExists(Call& call, int64_t accountId);
std::string nickOf(Call& call, int64_t accountId);
int picOf(Call& call, int64_t accountId);

// Name filter: the status a nickname or free text earns (ok, badRequest for length or control
// characters, bannedWord for a listed word).
int checkNickname(const Settings& settings, const std::string& nick);
bool containsBannedWord(const Settings& settings, const std::string& text);
// UTF-8 characters in the text; -1 when it is not valid UTF-8.
int utf8Length(const std::string& text);

// A rate limit: refuses with tooOften when the previous mark of this kind is younger than the
// interval, else records the mark.
void rateLimit(Call& call, int64_t accountId, const char* kind, int intervalSeconds);
// One mark per account, day and kind; returns false when already marked today.
bool markOncePerDay(Call& call, int64_t accountId, const char* kind);

}  // namespace server
