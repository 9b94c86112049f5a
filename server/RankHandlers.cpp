// RankHandlers: the daily rank challenge (classes, scores, awards, luck numbers), reward orders,
// the ranking boards and the three combined pages.
#include "server/Crypto.h"
#include "server/Game.h"
#include "server/RankCounts.h"
#include "server/Replies.h"

#include <httplib.h>

#include <algorithm>

namespace server {

namespace {

// Row limit of the medal, prestige, score and match boards. A player below the last row still sees
// their own figures, since each of those boards reads them separately.
constexpr int kBoardSize = 50;
constexpr int kTodayRows = 10;
// Slots run from 0 to 5. The query in offerOrders spells the same 6 out in its LIMIT, so the two
// have to change together.
constexpr size_t kOrderSlots = 6;
// Has to stay above zero: gainRankAward and luckRank recognise a lucky place by luck_coin > 0, not
// by a flag of its own.
constexpr int kLuckCoins = 500;

// The level matters only when the type is neither advanced nor middle: level 2 gives lowNewbie,
// level 3 highNewbie. Handlers that show a class to a player without an entry pass rankPrimary, so
// the player sees the newbie class of their level.
int classForMatchType(int type, int level) {
  if (type == matchType::rankAdvanced) return elite;
  if (type == matchType::rankMiddle) return ace;
  return level < 3 ? lowNewbie : highNewbie;
}

// Lowest account level that recordRankScore accepts for a match type; a level 4 player is refused
// a middle match and a level 5 player is let in. Other types have no limit.
int requiredLevel(int type) {
  return type == matchType::rankAdvanced ? 15 : type == matchType::rankMiddle ? 5 : 0;
}

// An account that is not found counts as level 1 rather than as an error.
int accountLevel(Call& call, int64_t accountId) {
  Statement read = call.db.prepare("SELECT exp FROM accounts WHERE id = ?");
  read.bind(accountId);
  return read.step() ? levelForExp(read.integer(0)) : 1;
}

// "<class>|<group>|<suffix>": the client shows the class and the suffix.
std::string rankName(int rankClass) {
  // The group is the fixed "1". For ace and elite the suffix is empty but the bar before it stays,
  // so the text has three fields for every class.
  return std::string(rankClassName(rankClass)) + "|1|" +
         (rankClass == lowNewbie    ? "I"
          : rankClass == highNewbie ? "II"
                                    : "");
}

// Luck numbers of a day: three places from 4 on, the same for everyone, fixed by the day.
std::vector<int> luckNumbers(const Settings& settings, int64_t day, int players) {
  std::vector<int> numbers;
  // Places 1 to 3 are never lucky, so a class of three or fewer has no candidates. Leaving here
  // also keeps the modulus players - 3 below from being zero.
  if (players < 4) return numbers;
  // The modulus below uses the player count as well, so today's numbers can shift while players
  // still join. settleRankDays works on finished days. Another providerKey would give other
  // numbers for the same day.
  const std::string seed = hmacSha256Hex(settings.providerKey, "luck|" + std::to_string(day));
  // There are only players - 3 places from 4 on, so five players get two numbers, 4 and 5. Without
  // this bound the search for a free place below would never end once all of them were taken.
  for (int i = 0; i < 3 && static_cast<int>(numbers.size()) < players - 3; ++i) {
    // Each round takes its own eight hex digits of the seed. With 10 players the remainder modulo
    // 7 is 0 to 6, which gives a place from 4 to 10.
    int value = 4 + static_cast<int>(std::stoul(seed.substr(i * 8, 8), nullptr, 16) %
                                     static_cast<unsigned long>(players - 3));
    // A place drawn twice moves on to the next free one and wraps from the last place back to 4.
    // With 6 players, a second draw of 6 becomes 4, or 5 if 4 is taken too.
    while (std::find(numbers.begin(), numbers.end(), value) != numbers.end())
      value = value >= players ? 4 : value + 1;
    numbers.push_back(value);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

struct Entry {
  int64_t accountId;
  int64_t score;
};

// The position in this list is the place: settleRankDays numbers awards by it and matchBoard shows
// it. The sort order must therefore agree with the tie rules of rankInClass, or a player's own
// rank would differ from their row on the board. Callers that need the whole class pass 1 << 30 as
// the limit.
std::vector<Entry> classEntries(Call& call, int64_t day, int rankClass, int limit) {
  std::vector<Entry> list;
  Statement read = call.db.prepare(
      "SELECT acct_id, score FROM rank_entries WHERE day = ? AND class = ? "
      "ORDER BY score DESC, updated ASC, acct_id ASC LIMIT ?");
  read.bind(day).bind(rankClass).bind(limit);
  while (read.step()) list.push_back({read.integer(0), read.integer(1)});
  return list;
}

// The player's entry of a day: class and score, or class -1.
Entry playerEntry(Call& call, int64_t day, int64_t accountId, int* rankClass) {
  // No class is needed in the condition, because an account has one entry a day; recordRankScore's
  // upsert on (day, acct_id) rests on the same key.
  Statement read =
      call.db.prepare("SELECT class, score FROM rank_entries WHERE day = ? AND acct_id = ?");
  read.bind(day).bind(accountId);
  if (!read.step()) {
    *rankClass = -1;
    // The score of 0 here only fills the reply. Callers decide by the class, since an entry could
    // hold a score of 0 as well.
    return {accountId, 0};
  }
  *rankClass = static_cast<int>(read.integer(0));
  return {accountId, read.integer(1)};
}

// Runs one account query for each row, so callers pass short lists: at most 50 entries from
// matchBoard and 10 from todayRankReply. An account without a nick is shown as "nil".
nlohmann::json rankRow(Call& call, const Entry& entry) {
  Statement read = call.db.prepare("SELECT nick, pic_id, prestige FROM accounts WHERE id = ?");
  read.bind(entry.accountId);
  read.step();
  return {{"user_id", entry.accountId},
          {"id", entry.accountId},
          {"nick", read.isNull(0) ? std::string("nil") : read.text(0)},
          {"pic_id", read.integer(1)},
          {"score", entry.score},
          {"prestige", read.integer(2)}};
}

// Shows the newest award whether taken or not. Status 2 means taken; status 0 covers both an award
// still to collect and no award at all, which the rank_index of 0 tells apart. The two coin
// amounts are listed separately here, while gainRankAward pays them as one sum.
nlohmann::json awardInfo(Call& call) {
  Statement read = call.db.prepare(
      "SELECT class, rank_index, coin, prestige, luck_coin, taken FROM rank_awards "
      "WHERE acct_id = ? ORDER BY day DESC LIMIT 1");
  read.bind(call.accountId);
  if (!read.step())
    return {{"status", 0}, {"rank_name", ""}, {"rank_index", 0},
            {"coin", 0},   {"prestige", 0},   {"luck_coin", 0}};
  return {{"status", read.integer(5) ? 2 : 0},
          {"rank_name", rankName(static_cast<int>(read.integer(0)))},
          {"rank_index", read.integer(1)},
          {"coin", read.integer(2)},
          {"prestige", read.integer(3)},
          {"luck_coin", read.integer(4)}};
}

// Pays one award a call, the newest untaken one; an older one left over is paid by a further call.
// Settling comes first so that the awards of a day that has just ended already exist when the
// query looks for them.
nlohmann::json gainRankAward(Call& call) {
  settleRankDays(call);
  Statement read = call.db.prepare(
      "SELECT day, class, rank_index, coin, prestige, luck_coin FROM rank_awards "
      "WHERE acct_id = ? AND taken = 0 ORDER BY day DESC LIMIT 1");
  read.bind(call.accountId);
  if (!read.step()) throw Refusal{status::alreadyDone};
  const int64_t day = read.integer(0);
  const int rankClass = static_cast<int>(read.integer(1));
  const int rankIndex = static_cast<int>(read.integer(2));
  const int64_t coins = read.integer(3) + read.integer(5);
  const int64_t prestige = read.integer(4);
  const bool luck = read.integer(5) > 0;
  // The award is marked as taken before anything is paid, and the condition taken = 0 lets only
  // one claim change the row.
  call.db.prepare("UPDATE rank_awards SET taken = 1 WHERE day = ? AND acct_id = ? AND taken = 0")
      .bind(day)
      .bind(call.accountId)
      .run();
  // changes() speaks of the latest statement, so it has to be read before the next one runs. Zero
  // rows means the award was already taken, and the refusal comes before any coins move.
  if (call.db.changes() == 0) throw Refusal{status::alreadyDone};
  const int64_t balance =
      changeCoins(call, call.accountId, coins, "rank award", "day " + std::to_string(day));
  addPrestige(call, call.accountId, prestige);
  // Places 1 to 3 count as medals (newbie classes), cups (ace) or crowns (elite).
  static const char* const columns[3][3] = {
      {"UPDATE accounts SET gold_medal = gold_medal + 1 WHERE id = ?",
       "UPDATE accounts SET silver_medal = silver_medal + 1 WHERE id = ?",
       "UPDATE accounts SET bronze_medal = bronze_medal + 1 WHERE id = ?"},
      {"UPDATE accounts SET gold_cup = gold_cup + 1 WHERE id = ?",
       "UPDATE accounts SET silver_cup = silver_cup + 1 WHERE id = ?",
       "UPDATE accounts SET bronze_cup = bronze_cup + 1 WHERE id = ?"},
      {"UPDATE accounts SET gold_count = gold_count + 1 WHERE id = ?",
       "UPDATE accounts SET silver_count = silver_count + 1 WHERE id = ?",
       "UPDATE accounts SET bronze_count = bronze_count + 1 WHERE id = ?"}};
  // The range check keeps lucky places, which start at 4, out of the table. An ace player at place
  // 2 gets group 1 and column 1, the silver cup. The group test relies on both newbie classes
  // having lower values than ace and elite.
  if (rankIndex >= 1 && rankIndex <= 3) {
    const int group = rankClass <= highNewbie ? 0 : rankClass == ace ? 1 : 2;
    call.db.prepare(columns[group][rankIndex - 1]).bind(call.accountId).run();
  }
  if (luck)
    call.db.prepare("UPDATE accounts SET luck_count = luck_count + 1 WHERE id = ?")
        .bind(call.accountId)
        .run();
  // The reply carries the account's totals after the award, not the amounts gained, so prestige is
  // read again after addPrestige.
  Statement after = call.db.prepare("SELECT prestige FROM accounts WHERE id = ?");
  after.bind(call.accountId);
  after.step();
  return {{"status", status::ok}, {"coin", balance}, {"prestige", after.integer(0)}};
}

// Settling first makes yesterday's lucky winners available. A player without an entry today is
// shown the class their level would give in a primary match.
nlohmann::json luckRank(Call& call) {
  settleRankDays(call);
  int rankClass = -1;
  playerEntry(call, call.day(), call.accountId, &rankClass);
  if (rankClass < 0)
    rankClass = classForMatchType(matchType::rankPrimary, accountLevel(call, call.accountId));
  // The whole class is read, because the reply numbers every place and the luck numbers depend on
  // how many entries there are.
  const auto today = classEntries(call, call.day(), rankClass, 1 << 30);
  nlohmann::json places = nlohmann::json::array();
  for (size_t i = 0; i < today.size(); ++i) places.push_back(static_cast<int>(i) + 1);
  nlohmann::json yesterday = nlohmann::json::array();
  Statement read = call.db.prepare(
      "SELECT a.nick, w.rank_index, w.luck_coin FROM rank_awards w JOIN accounts a "
      "ON a.id = w.acct_id WHERE w.day = ? AND w.class = ? AND w.luck_coin > 0 "
      "ORDER BY w.rank_index");
  // Yesterday's winners are taken from the class shown for today, even when the player was in
  // another class yesterday. yesterdayReward does it the other way and starts from yesterday's
  // entry.
  read.bind(call.day() - 1).bind(rankClass);
  while (read.step())
    yesterday.push_back({{"rank", read.integer(1)},
                         {"nick", read.isNull(0) ? std::string("nil") : read.text(0)},
                         {"coin", read.integer(2)}});
  return {{"status", status::ok},
          {"today_rank", places},
          {"luck_number", luckNumbers(call.settings, call.day(), static_cast<int>(today.size()))},
          {"yesterday_luck_rank", yesterday}};
}

// Lists the winners of places 1 to 3 in the class the player had yesterday, or in the class of
// their present level if they did not take part.
nlohmann::json yesterdayReward(Call& call) {
  settleRankDays(call);
  int rankClass = -1;
  playerEntry(call, call.day() - 1, call.accountId, &rankClass);
  if (rankClass < 0)
    rankClass = classForMatchType(matchType::rankPrimary, accountLevel(call, call.accountId));
  nlohmann::json list = nlohmann::json::array();
  Statement read = call.db.prepare(
      "SELECT a.nick, w.rank_index, w.coin FROM rank_awards w JOIN accounts a ON a.id = w.acct_id "
      "WHERE w.day = ? AND w.class = ? AND w.rank_index BETWEEN 1 AND 3 ORDER BY w.rank_index");
  read.bind(call.day() - 1).bind(rankClass);
  while (read.step())
    list.push_back({{"award_type", 1},
                    {"rank_index", read.integer(1)},
                    {"nick", read.isNull(0) ? std::string("nil") : read.text(0)},
                    {"award_gold_num", read.integer(2)}});
  return {{"status", status::ok}, {"user_award_info", list}};
}

// Six players to beat: other accounts that have played, with a target near their best score.
void offerOrders(Call& call) {
  // Clears the old set, beaten or not, so that slots 0 to 5 can be filled anew. If no other
  // account has a nick, the player is left without orders.
  call.db.prepare("DELETE FROM reward_orders WHERE acct_id = ?").bind(call.accountId).run();
  std::vector<std::pair<int64_t, int64_t>> candidates;
  {
    Statement read = call.db.prepare(
        "SELECT id, hiscore FROM accounts WHERE id <> ? AND nick IS NOT NULL "
        "ORDER BY RANDOM() LIMIT 6");
    read.bind(call.accountId);
    while (read.step()) candidates.push_back({read.integer(0), read.integer(1)});
  }
  // The client shows the orders only when there are six: with fewer other players, they are
  // offered again in turn, each order beaten once.
  for (size_t slot = 0; !candidates.empty() && slot < kOrderSlots; ++slot) {
    // The modulus repeats players when there are fewer than six: with four candidates, slots 4 and
    // 5 offer the first two again.
    const auto& [target, best] = candidates[slot % candidates.size()];
    // 80 percent of the best score, rounded down to a full hundred by the integer divisions, and
    // at least 1000. A best of 12345 gives 9876 and then 9800.
    const int64_t mark = std::max<int64_t>(1000, best * 8 / 10 / 100 * 100);
    // The experience grows with the mark: 9800 gives 20 + 19 = 39, and the lowest mark of 1000
    // gives 22.
    call.db
        .prepare(
            "INSERT INTO reward_orders (acct_id, slot, target_id, mark, addexp) "
            "VALUES (?, ?, ?, ?, ?)")
        .bind(call.accountId)
        .bind(static_cast<int64_t>(slot))
        .bind(target)
        .bind(mark)
        .bind(20 + mark / 500)
        .run();
  }
}

// Keeps beaten orders in the list with attstatus 2, so the set stays at its full size until it is
// refreshed.
nlohmann::json orderList(Call& call) {
  nlohmann::json list = nlohmann::json::array();
  Statement read = call.db.prepare(
      "SELECT o.target_id, a.nick, a.pic_id, o.mark, o.addexp, o.beaten FROM reward_orders o "
      "JOIN accounts a ON a.id = o.target_id WHERE o.acct_id = ? ORDER BY o.slot");
  read.bind(call.accountId);
  while (read.step())
    list.push_back({{"user_id", read.integer(0)},
                    {"nick", read.isNull(1) ? std::string("nil") : read.text(1)},
                    {"pic_id", read.integer(2)},
                    {"mark", read.integer(3)},
                    {"addexp", read.integer(4)},
                    {"attstatus", read.integer(5) ? 2 : 0}});
  return list;
}

nlohmann::json refreshOrders(Call& call) {
  Statement read = call.db.prepare(
      "SELECT COUNT(*), COALESCE(SUM(beaten), 0) FROM reward_orders WHERE acct_id = ?");
  read.bind(call.accountId);
  read.step();
  // A set that is beaten completely is replaced for free. The test for more than zero rows is
  // needed because an empty set would otherwise pass as 0 == 0 and skip the price.
  const bool allBeaten = read.integer(0) > 0 && read.integer(0) == read.integer(1);
  int64_t balance = coinsOf(call, call.accountId);
  // The price is charged before offerOrders deletes the old set. In the free case the balance read
  // above goes into the reply unchanged.
  if (!allBeaten)
    balance = changeCoins(call, call.accountId, -call.settings.rewardRefreshPrice,
                          "reward order refresh", "");
  offerOrders(call);
  return {{"status", status::ok}, {"coin", balance}, {"att_data", orderList(call)}};
}

nlohmann::json boardMedal(Call& call) {
  nlohmann::json list = nlohmann::json::array();
  // Medals, cups and crowns of one metal are added up. ORDER BY names the columns by position, so
  // moving a column in the select list would change the ranking without any error. The id at the
  // end gives equal players a fixed order.
  Statement read = call.db.prepare(
      "SELECT id, nick, pic_id, gold_medal + gold_cup + gold_count, "
      "silver_medal + silver_cup + silver_count, bronze_medal + bronze_cup + bronze_count, "
      "luck_count FROM accounts WHERE nick IS NOT NULL ORDER BY 4 DESC, 5 DESC, 6 DESC, 7 DESC, id "
      "LIMIT ?");
  read.bind(kBoardSize);
  while (read.step())
    list.push_back({{"id", read.integer(0)},
                    {"nick", read.text(1)},
                    {"pic_id", read.integer(2)},
                    {"gold_count", read.integer(3)},
                    {"silver_count", read.integer(4)},
                    {"bronze_count", read.integer(5)},
                    {"luck_count", read.integer(6)}});
  Statement mine = call.db.prepare(
      "SELECT gold_medal + gold_cup + gold_count, silver_medal + silver_cup + silver_count, "
      "bronze_medal + bronze_cup + bronze_count, luck_count FROM accounts WHERE id = ?");
  mine.bind(call.accountId);
  mine.step();
  return {{"status", status::ok},
          {"list", list},
          {"gold_count", mine.integer(0)},
          {"silver_count", mine.integer(1)},
          {"bronze_count", mine.integer(2)},
          {"luck_count", mine.integer(3)}};
}

nlohmann::json boardPrestige(Call& call) {
  nlohmann::json list = nlohmann::json::array();
  Statement read = call.db.prepare(
      "SELECT id, nick, pic_id, prestige FROM accounts WHERE nick IS NOT NULL "
      "ORDER BY prestige DESC, id LIMIT ?");
  read.bind(kBoardSize);
  while (read.step())
    list.push_back({{"id", read.integer(0)},
                    {"nick", read.text(1)},
                    {"pic_id", read.integer(2)},
                    {"prestige", read.integer(3)}});
  Statement mine = call.db.prepare("SELECT prestige FROM accounts WHERE id = ?");
  mine.bind(call.accountId);
  mine.step();
  return {{"status", status::ok}, {"list", list}, {"prestige", mine.integer(0)}};
}

nlohmann::json boardScore(Call& call) {
  nlohmann::json list = nlohmann::json::array();
  // Accounts without a score are left out here, unlike on the prestige board, so this list can be
  // empty while players exist. The id is sent as "usr_from_id", not "id" as on the other boards.
  Statement read = call.db.prepare(
      "SELECT id, nick, pic_id, hiscore FROM accounts WHERE nick IS NOT NULL AND hiscore > 0 "
      "ORDER BY hiscore DESC, id LIMIT ?");
  read.bind(kBoardSize);
  while (read.step())
    list.push_back({{"usr_from_id", read.integer(0)},
                    {"nick", read.text(1)},
                    {"pic_id", read.integer(2)},
                    {"score", read.integer(3)}});
  Statement mine = call.db.prepare("SELECT hiscore FROM accounts WHERE id = ?");
  mine.bind(call.accountId);
  mine.step();
  return {{"status", status::ok}, {"list", list}, {"hiscore", mine.integer(0)}};
}

// Builds the board of one day for both match routes. rankClass says whether the player has an
// entry, while shownClass only picks which board to show. They are kept apart so that a player
// without an entry sees a board but gets rank 0.
nlohmann::json matchBoard(Call& call, int64_t day) {
  int rankClass = -1;
  const Entry mine = playerEntry(call, day, call.accountId, &rankClass);
  const int shownClass = rankClass >= 0 ? rankClass
                                        : classForMatchType(matchType::rankPrimary,
                                                            accountLevel(call, call.accountId));
  // Cut at kBoardSize, so the player's own place cannot be looked up in this list; rankInClass
  // works it out further down.
  const auto entries = classEntries(call, day, shownClass, kBoardSize);
  nlohmann::json top = nlohmann::json::array(), list = nlohmann::json::array();
  for (size_t i = 0; i < entries.size(); ++i) {
    nlohmann::json row = rankRow(call, entries[i]);
    nlohmann::json shown = {{"id", row["id"]},
                            {"nick", row["nick"]},
                            {"pic_id", row["pic_id"]},
                            {"score", row["score"]}};
    // The list is the whole board from the first place (the client numbers its rows by
    // position); the first three are also the panels of yesterday's board.
    if (i < 3) top.push_back(shown);
    list.push_back(shown);
  }
  return {{"status", status::ok},
          {"top_three", top},
          {"list", list},
          {"self_rank",
           {{"score", mine.score},
            {"rank", rankClass >= 0 ? rankInClass(call.db, day, rankClass, call.accountId) : 0}}},
          {"rank_name", rankName(shownClass)}};
}

nlohmann::json boardYesterday(Call& call) {
  // The board is read from rank_entries and does not need the awards; this call is one of several
  // that settle finished days along the way.
  settleRankDays(call);
  return matchBoard(call, call.day() - 1);
}
nlohmann::json boardToday(Call& call) { return matchBoard(call, call.day()); }

nlohmann::json todayRank(Call& call) { return todayRankReply(call); }
nlohmann::json rewardOrder(Call& call) { return rewardOrderReply(call); }

// The combined pages send each part as a string holding JSON, not as a nested object. Invalid
// UTF-8, for example in a nick, is replaced; the library's default handling would throw and lose
// the whole page.
std::string text(const nlohmann::json& reply) {
  return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json attackRewardPage(Call& call) {
  return {{"status", status::ok},
          {"onevone_count_result", text(oneVsOneCountReply(call))},
          {"attack_reward_result", text(rewardOrderReply(call))},
          {"task_count_result", text(taskCountReply(call))}};
}

nlohmann::json rankPage(Call& call) {
  return {{"status", status::ok},
          {"onevone_count_result", text(oneVsOneCountReply(call))},
          {"today_rank_result", text(todayRankReply(call))},
          {"user_data", text(rankUserDataReply(call))},
          {"task_count_result", text(taskCountReply(call))},
          {"get_gift_result", text(giftListReply(call))}};
}

nlohmann::json oneVsOnePage(Call& call) {
  call.optionalNumber("type", 2, 0, 100);
  // Only the player's own profile: the page is the player's lobby.
  const int64_t asked = call.optionalNumber("acct_id", call.accountId, 0, 1LL << 50);
  // An id of 0 is accepted as the player's own; any other foreign id is refused before the profile
  // is read.
  if (asked != call.accountId && asked != 0) throw Refusal{status::notAllowed};
  nlohmann::json profile = userDetail(call, call.accountId);
  // The profile travels as a complete reply inside the page, so it needs a status of its own
  // besides the page's.
  profile["status"] = status::ok;
  return {{"status", status::ok},
          {"onevone_count_result", text(oneVsOneCountReply(call))},
          {"query_by_acct_result", text(profile)},
          {"match_get_invite_result", text(matchInvitesReply(call))},
          {"task_count_result", text(taskCountReply(call))}};
}

}  // namespace

// Gives out the awards of finished days. There is no timer in it: the handlers that need awards
// call it first, and the first call after a day ends does the work. Days that were left unsettled
// are caught up together, and the current day is excluded because its places can still change.
void settleRankDays(Call& call) {
  std::vector<int64_t> days;
  {
    Statement read = call.db.prepare(
        "SELECT DISTINCT day FROM rank_entries WHERE day < ? AND day NOT IN "
        "(SELECT day FROM awarded_days)");
    read.bind(call.day());
    while (read.step()) days.push_back(read.integer(0));
  }
  for (int64_t day : days) {
    // Counts through the class values, so the classes must stay consecutive from lowNewbie to
    // elite.
    for (int rankClass = lowNewbie; rankClass <= elite; ++rankClass) {
      const auto entries = classEntries(call, day, rankClass, 1 << 30);
      const auto luck = luckNumbers(call.settings, day, static_cast<int>(entries.size()));
      for (size_t i = 0; i < entries.size(); ++i) {
        const int place = static_cast<int>(i) + 1;
        const bool lucky = std::find(luck.begin(), luck.end(), place) != luck.end();
        // Only the first three and the lucky places get a row. A class of 10 with luck numbers 5,
        // 7 and 9 yields six awards.
        if (place > 3 && !lucky) continue;
        // On a conflict the existing row stays, so an award already taken is not reset. Lucky
        // places pass 0 to rankAwardCoins but their real place to rankAwardPrestige, and their
        // luck coins go in a column of their own.
        call.db
            .prepare(
                "INSERT INTO rank_awards (day, acct_id, class, rank_index, coin, "
                "prestige, luck_coin) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING")
            .bind(day)
            .bind(entries[i].accountId)
            .bind(rankClass)
            .bind(place)
            .bind(rankAwardCoins(rankClass, place <= 3 ? place : 0))
            .bind(rankAwardPrestige(rankClass, place))
            .bind(lucky ? kLuckCoins : 0)
            .run();
      }
    }
    // Written after all classes of the day are done, since a day listed here is not looked at
    // again. A day nobody played is not selected and gets no row.
    call.db.prepare("INSERT INTO awarded_days (day) VALUES (?) ON CONFLICT DO NOTHING")
        .bind(day)
        .run();
  }
}

// Keeps the best score of the day and its bucket counts in step. The level is checked on each
// call, but the class comes from the first match: a later match of a higher type improves the same
// entry and does not move it to another class.
void recordRankScore(Call& call, int type, int64_t score) {
  const int level = accountLevel(call, call.accountId);
  if (level < requiredLevel(type)) throw Refusal{status::notAllowed};
  int rankClass = -1;
  const Entry entry = playerEntry(call, call.day(), call.accountId, &rankClass);
  const bool entered = rankClass >= 0;
  // The day's best counts: a score that does not beat it changes nothing.
  if (entered && score <= entry.score) return;
  // The first challenge of the day fixes the class for the day.
  if (!entered) rankClass = classForMatchType(type, level);
  // The update leaves the class out on purpose of that rule. The time is renewed with the score,
  // so a player who reaches a score later stands behind those who already had it.
  call.db
      .prepare(
          "INSERT INTO rank_entries (day, acct_id, class, score, updated) VALUES (?, ?, ?, ?, ?) "
          "ON CONFLICT (day, acct_id) DO UPDATE SET score = excluded.score, "
          "updated = excluded.updated")
      .bind(call.day())
      .bind(call.accountId)
      .bind(rankClass)
      .bind(score)
      .bind(call.now)
      .run();
  // Needs the score from before the upsert, which is why the entry is read first. Going from 130
  // to 200 moves the entry from bucket 130 to 200 on level 0 and from 2 to 3 on level 1; from
  // level 2 up both scores share a bucket and nothing changes. Without an old score the entry is
  // only added.
  countRankScore(call.db, call.day(), rankClass,
                 entered ? std::optional<int64_t>(entry.score) : std::nullopt, score);
}

void fillRankStanding(Call& call, nlohmann::json& reply) {
  int rankClass = -1;
  playerEntry(call, call.day(), call.accountId, &rankClass);
  // Three entries are enough, as only the score of third place is wanted. With fewer than three in
  // the class, range_min_score is 0.
  const auto entries =
      rankClass < 0 ? std::vector<Entry>() : classEntries(call, call.day(), rankClass, 3);
  reply["range_number"] =
      rankClass < 0 ? 0 : rankInClass(call.db, call.day(), rankClass, call.accountId);
  reply["range_min_score"] = entries.size() >= 3 ? entries.back().score : 0;
}

// Returns the experience the order is worth and leaves crediting it to the caller; 0 means the
// mark was missed and the order stays open. Reaching the mark exactly is enough.
int64_t settleRewardOrder(Call& call, int64_t targetId, int64_t score) {
  // The first order of that player not yet beaten (a player may be offered more than once).
  Statement read = call.db.prepare(
      "SELECT slot, mark, addexp, beaten FROM reward_orders WHERE acct_id = ? AND target_id = ? "
      "ORDER BY beaten, slot LIMIT 1");
  read.bind(call.accountId).bind(targetId);
  if (!read.step()) throw Refusal{status::notAllowed};
  // Open orders sort before beaten ones, so a beaten row in front means that every order for this
  // target is done.
  if (read.integer(3)) throw Refusal{status::alreadyDone};
  const int64_t slot = read.integer(0), mark = read.integer(1), exp = read.integer(2);
  if (score < mark) return 0;
  // Marks a single slot, so a second order for the same player stays open for another match.
  call.db.prepare("UPDATE reward_orders SET beaten = 1 WHERE acct_id = ? AND slot = ?")
      .bind(call.accountId)
      .bind(slot)
      .run();
  return exp;
}

// Upper bound for a score from the rows and mushrooms of a match. The percentages of the owned
// pictures are added together, not compounded, and a picture missing from the settings adds
// nothing. 10 lines, 5 mushrooms and 50 percent give 9500 * 1.5 * 3 = 42750.
int64_t plausibleScoreLimit(Call& call, int64_t lines, int64_t mushrooms) {
  double addition = 0;
  {
    Statement read = call.db.prepare("SELECT pic_id FROM owned_pics WHERE acct_id = ?");
    read.bind(call.accountId);
    while (read.step())
      for (const HeadPicture& picture : call.settings.pictures)
        if (picture.id == read.integer(0)) addition += picture.addition;
  }
  // Generous: every row at its best with every bonus, times the largest settlement multiplier.
  const double base =
      2000.0 + 600.0 * static_cast<double>(lines) + 300.0 * static_cast<double>(mushrooms);
  return static_cast<int64_t>(base * (1.0 + addition / 100.0) * 3.0);
}

// Settles first so that award_info can already show yesterday's award. first_challenge is 1 once
// the player has an entry today, and 0 before that.
nlohmann::json todayRankReply(Call& call) {
  settleRankDays(call);
  int rankClass = -1;
  const Entry mine = playerEntry(call, call.day(), call.accountId, &rankClass);
  const int shownClass = rankClass >= 0 ? rankClass
                                        : classForMatchType(matchType::rankPrimary,
                                                            accountLevel(call, call.accountId));
  nlohmann::json reply = {
      {"status", status::ok},
      {"first_challenge", rankClass >= 0 ? 1 : 0},
      {"rank", rankClass >= 0 ? rankInClass(call.db, call.day(), rankClass, call.accountId) : 0},
      {"score", mine.score},
      {"rank_name", rankName(shownClass)},
      {"award_info", awardInfo(call)}};
  nlohmann::json yesterday = nlohmann::json::array();
  // Takes yesterday's winner of the class shown today, which need not be the class the player was
  // in yesterday. The reply holds an array of one row, or an empty one if nobody played in it.
  const auto first = classEntries(call, call.day() - 1, shownClass, 1);
  if (!first.empty()) yesterday.push_back(rankRow(call, first.front()));
  reply["yesterday_rank"] = yesterday;
  nlohmann::json today = nlohmann::json::array();
  for (const Entry& entry : classEntries(call, call.day(), shownClass, kTodayRows))
    today.push_back(rankRow(call, entry));
  reply["today_rank_info"] = today;
  return reply;
}

nlohmann::json rankUserDataReply(Call& call) {
  const nlohmann::json detail = userDetail(call, call.accountId);
  const Vitality vitality = currentVitality(call, call.accountId);
  return {{"status", status::ok},          {"level", detail["level"]},
          {"pic_id", detail["pic_id"]},    {"nick", detail["nick"]},
          {"coin", detail["coin"]},        {"exp_pre", detail["exp_pre"]},
          {"vitality", vitality.points},   {"vitality_seconds", vitality.secondsToNext},
          {"prestige", detail["prestige"]}};
}

// A player without orders gets a first set here at no charge. Beaten orders still count as rows,
// so a finished set is not replaced here but by refreshOrders.
nlohmann::json rewardOrderReply(Call& call) {
  Statement count = call.db.prepare("SELECT COUNT(*) FROM reward_orders WHERE acct_id = ?");
  count.bind(call.accountId);
  count.step();
  const bool none = count.integer(0) == 0;
  if (none) offerOrders(call);
  nlohmann::json reply = rankUserDataReply(call);
  reply.erase("prestige");
  reply["att_data"] = orderList(call);
  return reply;
}

// Every route requires a signed-in player, because the handlers take call.accountId as the account
// to read, pay or charge.
void addRankRoutes(std::vector<Route>& routes) {
  routes.insert(routes.end(),
                {
                    {"/game/get_today_rank", Auth::required, todayRank},
                    {"/game/gain_rank_award", Auth::required, gainRankAward},
                    {"/game/get_luck_rank", Auth::required, luckRank},
                    {"/game/get_day_rank_yesterday_award", Auth::required, yesterdayReward},
                    {"/game/attack_reward", Auth::required, rewardOrder},
                    {"/game/attack_reward_refresh", Auth::required, refreshOrders},
                    {"/rank/get_medal_rank", Auth::required, boardMedal},
                    {"/rank/get_prestige_rank", Auth::required, boardPrestige},
                    {"/rank/get_history_rank", Auth::required, boardScore},
                    {"/rank/get_yesterday_match_rank", Auth::required, boardYesterday},
                    {"/rank/get_today_match_rank", Auth::required, boardToday},
                    {"/page/attack_reward_page", Auth::required, attackRewardPage},
                    {"/page/tierl_rank_page", Auth::required, rankPage},
                    {"/page/one_vs_one", Auth::required, oneVsOnePage},
                });
}

}  // namespace server
