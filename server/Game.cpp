// Game: shared rules of the stand-in server (see Game.h).
#include "server/Game.h"

#include <algorithm>
#include <cctype>

namespace server {

const char* rankClassName(int rankClass) {
  switch (rankClass) {
    case lowNewbie:
      return "LOW_LEVEL_NEWBIE";
    case highNewbie:
      return "HIGH_LEVEL_NEWBIE";
    case ace:
      return "ACE";
    default:
      return "ELITE";
  }
}

// The class picks the row and is clamped to 0..3; the rank counts from 1, so class 2 with rank 2
// reads coins[2][1], 500. Ranks outside 1..4 earn nothing.
int rankAwardCoins(int rankClass, int rankIndex) {
  static const int coins[4][4] = {
      {300, 200, 100, 50}, {300, 200, 100, 50}, {1000, 500, 300, 100}, {5000, 3000, 2000, 1000}};
  if (rankIndex < 1 || rankIndex > 4) return 0;
  return coins[std::clamp(rankClass, 0, 3)][rankIndex - 1];
}

// Rank 4 earns coins but no prestige. Class 3 with rank 1 gives 3 * 4 * 5 = 60, class 0 with rank
// 3 gives 1 * 1 * 5 = 5.
int rankAwardPrestige(int rankClass, int rankIndex) {
  if (rankIndex < 1 || rankIndex > 3) return 0;
  return (4 - rankIndex) * (rankClass + 1) * 5;
}

int64_t coinsOf(Call& call, int64_t accountId) {
  Statement read = call.db.prepare("SELECT coin FROM accounts WHERE id = ?");
  read.bind(accountId);
  if (!read.step()) throw Refusal{status::notFound};
  return read.integer(0);
}

// Positive deltas credit, negative ones debit, and the new balance is returned. A delta of 0
// writes no ledger row but still refuses an unknown account.
int64_t changeCoins(Call& call, int64_t accountId, int64_t delta, const char* reason,
                    const std::string& reference) {
  if (delta == 0) return coinsOf(call, accountId);
  int64_t balance = 0;
  {
    // One statement reads and changes the balance; a debit past 0 changes no row.
    Statement change = call.db.prepare(
        "UPDATE accounts SET coin = coin + ? WHERE id = ? AND coin + ? >= 0 RETURNING coin");
    // The delta is bound twice, for the new value and for the test. With 30 coins and a delta of
    // -50 the test sees -20, no row matches and step() returns false.
    change.bind(delta).bind(accountId).bind(delta);
    if (!change.step()) {
      coinsOf(call, accountId);  // notFound when there is no such account
      throw Refusal{status::notEnoughCoins};
    }
    // The balance comes from RETURNING, so the ledger row records exactly what this update
    // produced.
    balance = change.integer(0);
  }
  call.db
      .prepare(
          "INSERT INTO ledger (acct_id, delta, balance, reason, ref, created) "
          "VALUES (?, ?, ?, ?, ?, ?)")
      .bind(accountId)
      .bind(delta)
      .bind(balance)
      .bind(reason)
      .bind(reference)
      .bind(call.now)
      .run();
  return balance;
}

// Total experience needed to reach a level: 0 for level 1, then 100, 300 and 600. The 50LL makes
// the product 64 bits wide.
int64_t expForLevel(int level) { return 50LL * level * (level - 1); }

// Finds the highest level whose threshold is reached: 299 gives 2, 300 gives 3. The result lies in
// 1..99, even for negative experience.
int levelForExp(int64_t exp) {
  int level = 1;
  while (level < 99 && expForLevel(level + 1) <= exp) ++level;
  return level;
}

// Progress within the current level: 150 is level 2, which spans 100 to 300, so (150 - 100) * 100
// / 200 = 25.
int expPercent(int64_t exp) {
  const int level = levelForExp(exp);
  const int64_t low = expForLevel(level);
  const int64_t high = expForLevel(level + 1);
  return static_cast<int>((exp - low) * 100 / std::max<int64_t>(1, high - low));
}

// Returns the coins paid for levels gained, not the experience. Going from 90 to 340 moves from
// level 1 to 3 and pays twice levelUpCoins in a single ledger row that names the final level.
int64_t addExperience(Call& call, int64_t accountId, int64_t amount) {
  if (amount <= 0) return 0;
  int64_t before = 0;
  {
    Statement add = call.db.prepare("UPDATE accounts SET exp = exp + ? WHERE id = ? RETURNING exp");
    add.bind(amount).bind(accountId);
    if (!add.step()) throw Refusal{status::notFound};
    // The old value is derived from the updated one, which spares a separate read before the
    // write.
    before = add.integer(0) - amount;
  }
  const int gained = levelForExp(before + amount) - levelForExp(before);
  if (gained <= 0) return 0;
  const int64_t coins = static_cast<int64_t>(gained) * call.settings.levelUpCoins;
  changeCoins(call, accountId, coins, "level up",
              "level " + std::to_string(levelForExp(before + amount)));
  return coins;
}

// A deduction larger than the balance stops at 0 instead of being refused as with coins, which
// also satisfies the column's CHECK. An unknown account is silently ignored.
void addPrestige(Call& call, int64_t accountId, int64_t amount) {
  if (amount == 0) return;
  call.db.prepare("UPDATE accounts SET prestige = MAX(0, prestige + ?) WHERE id = ?")
      .bind(amount)
      .bind(accountId)
      .run();
}

std::vector<const Tool*> toolsOpenTo(Call& call, int64_t accountId) {
  // The subquery yields the highest pass level with at least one star, or 0 when there is none. A
  // tool marked firstRechargeOnly depends on the recharge flag alone; for the others either the
  // level or the passed level is enough.
  Statement read = call.db.prepare(
      "SELECT exp, first_recharge, (SELECT COALESCE(MAX(pass_level), 0) FROM missions "
      "WHERE acct_id = accounts.id AND star > 0) FROM accounts WHERE id = ?");
  read.bind(accountId);
  if (!read.step()) throw Refusal{status::notFound};
  const int level = levelForExp(read.integer(0));
  const bool firstRecharge = read.integer(1) != 0;
  const int64_t highest = read.integer(2);
  // The pointers refer to entries of call.settings.tools, so they must not be kept beyond the life
  // of that list.
  std::vector<const Tool*> open;
  for (const Tool& t : call.settings.tools)
    if (t.firstRechargeOnly ? firstRecharge : (level >= t.level || highest >= t.passLevel))
      open.push_back(&t);
  return open;
}

// Regeneration is worked out when vitality is read, not by a timer. With a period of 600, a
// maximum of 5 and 2 points since 1000, a read at 2300 gains 2 points, moves the start to 2200 and
// reports 500 seconds to the next point.
Vitality currentVitality(Call& call, int64_t accountId) {
  Statement read = call.db.prepare("SELECT vitality, vitality_since FROM accounts WHERE id = ?");
  read.bind(accountId);
  if (!read.step()) throw Refusal{status::notFound};
  int points = static_cast<int>(read.integer(0));
  int64_t since = read.integer(1);
  // At least 1, because the period is a divisor below.
  const int period = std::max(1, call.settings.vitalityPeriodSeconds);
  const int maximum = call.settings.vitalityMax;
  if (points < maximum) {
    // A clock that has moved backwards gives no gain rather than a loss.
    const int64_t gained = std::max<int64_t>(0, (call.now - since) / period);
    if (gained > 0) {
      points = static_cast<int>(std::min<int64_t>(maximum, points + gained));
      // Below the maximum the start advances by whole periods only, so the time already waited
      // towards the next point is kept.
      since = points >= maximum ? call.now : since + gained * period;
      call.db.prepare("UPDATE accounts SET vitality = ?, vitality_since = ? WHERE id = ?")
          .bind(points)
          .bind(since)
          .bind(accountId)
          .run();
    }
  }
  const int seconds =
      points >= maximum ? 0 : static_cast<int>(std::max<int64_t>(1, period - (call.now - since)));
  return {points, seconds};
}

// currentVitality runs first because it stores the regenerated points, and the UPDATE subtracts
// from the stored column.
Vitality useVitality(Call& call, int64_t accountId) {
  const Vitality now = currentVitality(call, accountId);
  if (now.points <= 0) throw Refusal{status::noVitality};
  // Leaving the full state starts the regeneration clock: a whole period to the next point.
  const bool wasFull = now.points >= call.settings.vitalityMax;
  call.db
      .prepare(
          "UPDATE accounts SET vitality = vitality - 1, "
          "vitality_since = CASE WHEN ? THEN ? ELSE vitality_since END WHERE id = ?")
      .bind(wasFull ? 1 : 0)
      .bind(call.now)
      .bind(accountId)
      .run();
  // Computed from the values already at hand, without another read. When vitality was not full,
  // the running countdown continues unchanged.
  return {now.points - 1,
          wasFull ? std::max(1, call.settings.vitalityPeriodSeconds) : now.secondsToNext};
}

void addVitality(Call& call, int64_t accountId, int points) {
  // Stores the points regenerated so far before adding to them; the call also refuses an unknown
  // account, which the UPDATE alone would pass over.
  currentVitality(call, accountId);
  // Gifts and rewards fill vitality up to the maximum, never beyond it.
  call.db.prepare("UPDATE accounts SET vitality = MIN(?, vitality + ?) WHERE id = ?")
      .bind(call.settings.vitalityMax)
      .bind(points)
      .bind(accountId)
      .run();
}

// Columns are read by position, from id at 0 to week at 25. Append new columns at the end of the
// SELECT, or renumber the reads below.
nlohmann::json userDetail(Call& call, int64_t accountId) {
  Statement read = call.db.prepare(
      "SELECT id, acct, nick, pic_id, first_recharge, first_award_taken, exp, winner, loser, "
      "coin, hiscore, hilines, wkhiscore, wkhilines, gold_count, silver_count, bronze_count, "
      "luck_count, gold_cup, silver_cup, bronze_cup, gold_medal, silver_medal, bronze_medal, "
      "prestige, week FROM accounts WHERE id = ?");
  read.bind(accountId);
  if (!read.step()) throw Refusal{status::notFound};
  const int64_t exp = read.integer(6);
  const int level = levelForExp(exp);
  // Weekly scores carry the week they belong to, with days 14 to 20 forming week 2. Those of an
  // earlier week are reported as 0 here and left unchanged in the table.
  const bool thisWeek = read.integer(25) == call.day() / 7;
  // An account without a nickname is shown as "nil"; checkNickname refuses that word, so no player
  // can take it.
  return nlohmann::json{{"acct_id", read.integer(0)},
                        {"acct", read.text(1)},
                        {"nick", read.isNull(2) ? std::string("nil") : read.text(2)},
                        {"pic_id", read.integer(3)},
                        {"first_recharge", read.integer(4)},
                        {"get_fst_rge_award", read.integer(5)},
                        {"exp", exp},
                        {"winner", read.integer(7)},
                        {"loser", read.integer(8)},
                        {"coin", read.integer(9)},
                        {"hishiscore", read.integer(10)},
                        {"hishilines", read.integer(11)},
                        {"wkhiscore", thisWeek ? read.integer(12) : 0},
                        {"wkhilines", thisWeek ? read.integer(13) : 0},
                        {"level", level},
                        {"nextexp", expForLevel(level + 1)},
                        {"prevexp", expForLevel(level)},
                        {"exp_pre", expPercent(exp)},
                        {"gold_count", read.integer(14)},
                        {"silver_count", read.integer(15)},
                        {"bronze_count", read.integer(16)},
                        {"luck_count", read.integer(17)},
                        {"gold_cup", read.integer(18)},
                        {"silver_cup", read.integer(19)},
                        {"bronze_cup", read.integer(20)},
                        {"gold_medal", read.integer(21)},
                        {"silver_medal", read.integer(22)},
                        {"bronze_medal", read.integer(23)},
                        {"prestige", read.integer(24)}};
}

bool accountExists(Call& call, int64_t accountId) {
  Statement read = call.db.prepare("SELECT 1 FROM accounts WHERE id = ?");
  read.bind(accountId);
  return read.step();
}

// An unknown account and one without a nickname both give "nil", so use accountExists to tell them
// apart.
std::string nickOf(Call& call, int64_t accountId) {
  Statement read = call.db.prepare("SELECT nick FROM accounts WHERE id = ?");
  read.bind(accountId);
  if (!read.step() || read.isNull(0)) return "nil";
  return read.text(0);
}

// Falls back to 1000, the column's default, when the account is unknown.
int picOf(Call& call, int64_t accountId) {
  Statement read = call.db.prepare("SELECT pic_id FROM accounts WHERE id = ?");
  read.bind(accountId);
  return read.step() ? static_cast<int>(read.integer(0)) : 1000;
}

// Counts characters, not bytes, and returns -1 for a broken sequence. The bytes C3 A9 count as one
// character; C3 alone gives -1.
int utf8Length(const std::string& text) {
  int count = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The leading bits give the sequence length: 110 means 2 bytes, 1110 means 3, 11110 means 4. A
    // continuation byte in first place matches none and gives 0.
    size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return -1;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return -1;
    i += length;
    ++count;
  }
  return count;
}

namespace {

// Lower case without spaces: the client's filter stores its words without spaces and lets
// spaces inside a word pass over, so "b a d" is caught as "bad".
std::string foldForFilter(const std::string& text) {
  std::string folded;
  folded.reserve(text.size());
  // The unsigned type matters: std::tolower is undefined for the negative values that a plain char
  // can hold for non-ASCII bytes.
  for (unsigned char c : text)
    if (c != ' ') folded.push_back(static_cast<char>(std::tolower(c)));
  return folded;
}

}  // namespace

bool containsBannedWord(const Settings& settings, const std::string& text) {
  const std::string folded = foldForFilter(text);
  for (const std::string& word : settings.bannedWords) {
    const std::string needle = foldForFilter(word);
    // An empty needle would be found in every text, so an entry that is empty or only spaces is
    // skipped. The match is by substring and also hits inside longer words.
    if (!needle.empty() && folded.find(needle) != std::string::npos) return true;
  }
  return false;
}

// Returns a status instead of throwing. The limit is 8 characters whatever their size in bytes,
// and malformed UTF-8 fails the same test through its length of -1.
int checkNickname(const Settings& settings, const std::string& nick) {
  const int length = utf8Length(nick);
  if (length < 1 || length > 8 || nick == "nil") return status::badRequest;
  for (unsigned char c : nick)
    if (c < 0x20 || c == 0x7F || c == ' ') return status::badRequest;
  if (containsBannedWord(settings, nick)) return status::bannedWord;
  return status::ok;
}

// Only an accepted call moves the mark, so refused attempts do not extend the wait. With an
// interval of 10 and a mark at 100, a call at 109 is refused and one at 110 passes.
void rateLimit(Call& call, int64_t accountId, const char* kind, int intervalSeconds) {
  Statement read = call.db.prepare("SELECT at FROM rate_marks WHERE acct_id = ? AND kind = ?");
  read.bind(accountId).bind(kind);
  if (read.step() && call.now - read.integer(0) < intervalSeconds) throw Refusal{status::tooOften};
  call.db
      .prepare(
          "INSERT INTO rate_marks (acct_id, kind, at) VALUES (?, ?, ?) "
          "ON CONFLICT (acct_id, kind) DO UPDATE SET at = excluded.at")
      .bind(accountId)
      .bind(kind)
      .bind(call.now)
      .run();
}

// True only for the first call of the day for this account and kind; the table's primary key turns
// a repeat into an insert that does nothing.
bool markOncePerDay(Call& call, int64_t accountId, const char* kind) {
  call.db
      .prepare(
          "INSERT INTO daily_marks (acct_id, day, kind) VALUES (?, ?, ?) "
          "ON CONFLICT DO NOTHING")
      .bind(accountId)
      .bind(call.day())
      .bind(kind)
      .run();
  // Reports on the latest write of the connection, so no other write may come between the insert
  // and this line.
  return call.db.changes() > 0;
}

}  // namespace server
