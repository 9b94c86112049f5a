// PlayHandlers: mission progress, one-against-one matches (random opponents, creation, rounds,
// results, messages, abandonment), the match end of every kind of online game, tools and the
// word collection.
#include "server/Crypto.h"
#include "server/Game.h"
#include "server/Replies.h"

#include <httplib.h>

#include <algorithm>
#include <any>
#include <bit>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace server {

namespace {

constexpr int kMissions = 31;
constexpr int kMaxOpenMatches = 30;

// Match states as the client reads them: 0 and 2 the creator's turn, 1 the invitee's, 4 ended.
constexpr int kCreatorTurn = 0, kInviteeTurn = 1, kCreatorTurnLater = 2, kEnded = 4;
// Winner codes: 1 creator by score, 2 creator because the invitee gave up, 3 invitee by score
// (equal totals included), 4 invitee because the creator gave up.

std::string formatTime(int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

struct Match {
  int64_t id = 0, creator = 0, invitee = 0;
  int level = 1, mapId = 1, state = 0, round = 1, winner = 0;
  int64_t created = 0, updated = 0;
  bool creatorToMove() const { return state == kCreatorTurn || state == kCreatorTurnLater; }
  int64_t toMove() const { return creatorToMove() ? creator : invitee; }
};

Match readMatch(Statement& read) {
  Match m;
  m.id = read.integer(0);
  m.creator = read.integer(1);
  m.invitee = read.integer(2);
  m.level = static_cast<int>(read.integer(3));
  m.mapId = static_cast<int>(read.integer(4));
  m.state = static_cast<int>(read.integer(5));
  m.round = static_cast<int>(read.integer(6));
  m.winner = static_cast<int>(read.integer(7));
  m.created = read.integer(8);
  m.updated = read.integer(9);
  return m;
}

#define MATCH_COLUMNS "id, creator, invitee, level, map_id, status, round, winner, created, updated"

// A player who leaves the move waiting longer than the limit gives the match up.
void abandonIfStale(Call& call, Match& match) {
  if (match.state == kEnded || call.now - match.updated <= call.settings.matchTurnLimitSeconds)
    return;
  const bool creatorGaveUp = match.creatorToMove();
  match.winner = creatorGaveUp ? 4 : 2;
  match.state = kEnded;
  call.db.prepare("UPDATE matches SET status = ?, winner = ?, updated = ? WHERE id = ?")
      .bind(kEnded)
      .bind(match.winner)
      .bind(call.now)
      .bind(match.id)
      .run();
  const int64_t winner = creatorGaveUp ? match.invitee : match.creator;
  const int64_t loser = creatorGaveUp ? match.creator : match.invitee;
  call.db.prepare("UPDATE accounts SET winner = winner + 1 WHERE id = ?").bind(winner).run();
  call.db.prepare("UPDATE accounts SET loser = loser + 1 WHERE id = ?").bind(loser).run();
}

// The match, when the requester is one of its two players; otherwise notAllowed.
Match playersMatch(Call& call, int64_t matchId) {
  Statement read = call.db.prepare("SELECT " MATCH_COLUMNS " FROM matches WHERE id = ?");
  read.bind(matchId);
  if (!read.step()) throw Refusal{status::notFound};
  Match match = readMatch(read);
  if (match.creator != call.accountId && match.invitee != call.accountId)
    throw Refusal{status::notAllowed};
  abandonIfStale(call, match);
  return match;
}

std::vector<Match> matchesOf(Call& call, int64_t accountId) {
  std::vector<Match> list;
  {
    Statement read = call.db.prepare("SELECT " MATCH_COLUMNS
                                     " FROM matches WHERE creator = ? OR invitee = ? "
                                     "ORDER BY updated DESC LIMIT 100");
    read.bind(accountId).bind(accountId);
    while (read.step()) list.push_back(readMatch(read));
  }
  for (Match& match : list) abandonIfStale(call, match);
  return list;
}

int unreadMessages(Call& call, int64_t matchId, int64_t reader) {
  Statement count = call.db.prepare(
      "SELECT COUNT(*) FROM match_messages WHERE match_id = ? AND sender <> ? AND seen = 0");
  count.bind(matchId).bind(reader);
  count.step();
  return static_cast<int>(count.integer(0));
}

nlohmann::json setPassLevel(Call& call) {
  const int level = static_cast<int>(call.number("pass_level", 1, kMissions));
  const int64_t score = call.number("level_score", 0, 100000000);
  const int star = static_cast<int>(call.number("star", 0, 3));
  const int64_t gameTime = call.number("game_time", 0, 86400);
  // Missions open one after the other: a mission is playable when the one before it is passed.
  if (level > 1) {
    Statement before = call.db.prepare(
        "SELECT star FROM missions WHERE acct_id = ? AND pass_level = ? AND star > 0");
    before.bind(call.accountId).bind(level - 1);
    if (!before.step()) throw Refusal{status::notAllowed};
  }
  if (star == 0) return {{"status", status::ok}};
  call.db
      .prepare(
          "INSERT INTO missions (acct_id, pass_level, star, score, game_time) "
          "VALUES (?, ?, ?, ?, ?) ON CONFLICT (acct_id, pass_level) DO UPDATE SET "
          "star = MAX(missions.star, excluded.star), score = MAX(missions.score, excluded.score), "
          "game_time = excluded.game_time")
      .bind(call.accountId)
      .bind(level)
      .bind(star)
      .bind(score)
      .bind(gameTime)
      .run();
  return {{"status", status::ok}};
}

nlohmann::json getPassLevel(Call& call) {
  nlohmann::json levels = nlohmann::json::array();
  Statement read = call.db.prepare(
      "SELECT pass_level, star FROM missions WHERE acct_id = ? AND star > 0 ORDER BY pass_level");
  read.bind(call.accountId);
  while (read.step())
    levels.push_back({{"pass_level", read.integer(0)}, {"star", read.integer(1)}});
  return {{"status", status::ok}, {"leveldata", levels}};
}

nlohmann::json matchGetUser(Call& call) {
  Statement count =
      call.db.prepare("SELECT COUNT(*) FROM accounts WHERE id <> ? AND nick IS NOT NULL");
  count.bind(call.accountId);
  count.step();
  const int64_t candidates = count.integer(0);
  if (candidates == 0) throw Refusal{status::notFound};
  Statement pick = call.db.prepare(
      "SELECT id, acct, nick, pic_id FROM accounts WHERE id <> ? AND nick IS NOT NULL "
      "ORDER BY id LIMIT 1 OFFSET ?");
  pick.bind(call.accountId)
      .bind(static_cast<int64_t>(
          randomBelow(static_cast<unsigned>(std::min<int64_t>(candidates, 1 << 30)))));
  if (!pick.step()) throw Refusal{status::notFound};
  return {{"status", status::ok},
          {"acct_id", pick.integer(0)},
          {"acct", pick.text(1)},
          {"nick", pick.text(2)},
          {"pic_id", pick.integer(3)}};
}

nlohmann::json matchCreate(Call& call) {
  const std::string acct = call.optionalText("acct", 64);
  const std::string nick = call.optionalText("nick", 64);
  const int level = static_cast<int>(call.optionalNumber("level", 1, 0, 100));
  const int mapId = static_cast<int>(call.optionalNumber("map_id", 1, 0, 1000));
  if (acct.empty() == nick.empty()) throw Refusal{status::badRequest};
  Statement find = call.db.prepare(
      acct.empty() ? "SELECT id, nick, pic_id FROM accounts WHERE nick = ?"
                   : "SELECT id, nick, pic_id FROM accounts WHERE acct = ? AND nick IS NOT NULL");
  find.bind(acct.empty() ? nick : acct);
  if (!find.step()) throw Refusal{status::noSuchFriend};
  const int64_t opponent = find.integer(0);
  const std::string opponentNick = find.text(1);
  const int64_t opponentPic = find.integer(2);
  if (opponent == call.accountId) throw Refusal{status::noSuchFriend};
  Statement open = call.db.prepare(
      "SELECT COUNT(*) FROM matches WHERE (creator = ? OR invitee = ?) AND status <> 4");
  open.bind(call.accountId).bind(call.accountId);
  open.step();
  if (open.integer(0) >= kMaxOpenMatches) throw Refusal{status::tooOften};
  Statement insert = call.db.prepare(
      "INSERT INTO matches (creator, invitee, level, map_id, status, round, created, "
      "updated) VALUES (?, ?, ?, ?, 0, 1, ?, ?) RETURNING id");
  insert.bind(call.accountId).bind(opponent).bind(level).bind(mapId).bind(call.now).bind(call.now);
  insert.step();
  return {{"status", status::ok},
          {"match_id", insert.integer(0)},
          {"pic_id", opponentPic},
          {"nick", opponentNick}};
}

nlohmann::json matchGetResult(Call& call) {
  call.optionalNumber("type", 2, 0, 100);
  const Match match = playersMatch(call, call.number("match_id", 1, 1LL << 50));
  // Rounds the requester has played (all of them once the match has ended).
  int playedByMe = 0;
  {
    Statement mine =
        call.db.prepare("SELECT COUNT(*) FROM match_scores WHERE match_id = ? AND acct_id = ?");
    mine.bind(match.id).bind(call.accountId);
    mine.step();
    playedByMe = static_cast<int>(mine.integer(0));
  }
  nlohmann::json list = nlohmann::json::array();
  Statement read = call.db.prepare(
      "SELECT s.acct_id, s.round, s.score, s.finished, a.nick FROM match_scores s "
      "JOIN accounts a ON a.id = s.acct_id WHERE s.match_id = ? ORDER BY s.round, s.finished, "
      "s.played");
  read.bind(match.id);
  while (read.step()) {
    const int64_t player = read.integer(0);
    const int round = static_cast<int>(read.integer(1));
    nlohmann::json result = {{"match_id", match.id},
                             {"round", round},
                             {"nick", read.isNull(4) ? std::string("nil") : read.text(4)},
                             {"score", read.integer(2)},
                             {"fin_time", formatTime(read.integer(3))}};
    // The opponent's score of a round the requester has yet to play stays secret: the entry
    // says that the round was played (the client shows the score as kept secret), not its score.
    if (player != call.accountId && round > playedByMe && match.state != kEnded)
      result.erase("score");
    list.push_back({{"type", player == match.creator ? 0 : 1}, {"match_result", result}});
  }
  // The winner code goes with the rounds: the client's list entry may predate the last round.
  if (list.empty())
    return {{"status", status::noResults}, {"winner", match.winner}, {"match_result_detail", list}};
  return {{"status", status::ok}, {"winner", match.winner}, {"match_result_detail", list}};
}

nlohmann::json messageList(Call& call) {
  call.optionalNumber("type", 2, 0, 100);
  const Match match = playersMatch(call, call.number("match_id", 1, 1LL << 50));
  nlohmann::json list = nlohmann::json::array();
  {
    Statement read = call.db.prepare(
        "SELECT m.sender, m.msg, m.created, a.acct, a.nick, a.pic_id FROM match_messages m "
        "JOIN accounts a ON a.id = m.sender WHERE m.match_id = ? ORDER BY m.id DESC LIMIT 50");
    read.bind(match.id);
    while (read.step())
      list.push_back({{"type", read.integer(0) == call.accountId ? 0 : 1},
                      {"msg_detail",
                       {{"match_id", match.id},
                        {"msg", read.text(1)},
                        {"acct", read.text(3)},
                        {"nick", read.isNull(4) ? std::string("nil") : read.text(4)},
                        {"create_time", formatTime(read.integer(2))},
                        {"pic_id", read.integer(5)}}}});
  }
  std::reverse(list.begin(), list.end());
  call.db.prepare("UPDATE match_messages SET seen = 1 WHERE match_id = ? AND sender <> ?")
      .bind(match.id)
      .bind(call.accountId)
      .run();
  return {{"status", status::ok}, {"list", list}};
}

nlohmann::json messageSend(Call& call) {
  const Match match = playersMatch(call, call.number("match_id", 1, 1LL << 50));
  const std::string message = call.text("msg", 1024);
  const int length = utf8Length(message);
  if (length < 1 || length > call.settings.messageMaxLength) throw Refusal{status::badRequest};
  for (unsigned char c : message)
    if (c < 0x20 && c != '\t') throw Refusal{status::badRequest};
  if (containsBannedWord(call.settings, message)) throw Refusal{status::bannedWord};
  rateLimit(call, call.accountId, "message", call.settings.messageMinIntervalSeconds);
  call.db.prepare("INSERT INTO match_messages (match_id, sender, msg, created) VALUES (?, ?, ?, ?)")
      .bind(match.id)
      .bind(call.accountId)
      .bind(message)
      .bind(call.now)
      .run();
  return {{"status", status::ok}};
}

nlohmann::json messageCount(Call& call) {
  const Match match = playersMatch(call, call.number("match_id", 1, 1LL << 50));
  return {{"status", status::ok},
          {"message_count", unreadMessages(call, match.id, call.accountId)}};
}

nlohmann::json messageView(Call& call) {
  const Match match = playersMatch(call, call.number("match_id", 1, 1LL << 50));
  call.db.prepare("UPDATE match_messages SET seen = 1 WHERE match_id = ? AND sender <> ?")
      .bind(match.id)
      .bind(call.accountId)
      .run();
  return {{"status", status::ok}};
}

// What the end of a whole match gives the requester besides the round itself.
struct MatchBonus {
  int64_t exp = 0;
  int64_t levelUpCoins = 0;
};

// Records one round of a one-against-one match; returns the match as it stands afterwards.
Match playRound(Call& call, int64_t matchId, int64_t score, MatchBonus& bonus) {
  Match match = playersMatch(call, matchId);
  if (match.state == kEnded || match.round > 3) throw Refusal{status::notAllowed};
  if (match.toMove() != call.accountId) throw Refusal{status::notAllowed};
  call.db
      .prepare(
          "INSERT INTO match_scores (match_id, acct_id, round, score, finished, played) "
          "VALUES (?, ?, ?, ?, ?, (SELECT COUNT(*) FROM match_scores WHERE match_id = ?))")
      .bind(match.id)
      .bind(call.accountId)
      .bind(match.round)
      .bind(score)
      .bind(call.now)
      .bind(match.id)
      .run();
  if (match.creatorToMove()) {
    match.state = kInviteeTurn;
  } else if (match.round < 3) {
    match.round += 1;
    match.state = kCreatorTurnLater;
  } else {
    match.round = 4;
    match.state = kEnded;
    Statement totals = call.db.prepare(
        "SELECT COALESCE(SUM(CASE WHEN acct_id = ? THEN score END), 0), "
        "COALESCE(SUM(CASE WHEN acct_id = ? THEN score END), 0) FROM match_scores "
        "WHERE match_id = ?");
    totals.bind(match.creator).bind(match.invitee).bind(match.id);
    totals.step();
    const bool creatorWins = totals.integer(0) > totals.integer(1);
    match.winner = creatorWins ? 1 : 3;
    const int64_t winner = creatorWins ? match.creator : match.invitee;
    const int64_t loser = creatorWins ? match.invitee : match.creator;
    call.db.prepare("UPDATE accounts SET winner = winner + 1 WHERE id = ?").bind(winner).run();
    call.db.prepare("UPDATE accounts SET loser = loser + 1 WHERE id = ?").bind(loser).run();
    for (const auto& [player, exp] : {std::pair{winner, 50}, std::pair{loser, 10}}) {
      const int64_t levelUpCoins = addExperience(call, player, exp);
      if (player == call.accountId) bonus = {exp, levelUpCoins};
    }
  }
  call.db.prepare("UPDATE matches SET status = ?, round = ?, winner = ?, updated = ? WHERE id = ?")
      .bind(match.state)
      .bind(match.round)
      .bind(match.winner)
      .bind(call.now)
      .bind(match.id)
      .run();
  return match;
}

// Coins a game pays, as the client's settlement counts them: rank challenges only, and only
// from 15 rows on; the body's own figure is not used.
int64_t gameCoins(int type, int64_t lines) {
  if (lines < 15) return 0;
  switch (type) {
    case matchType::rankAdvanced:
      return 25;
    case matchType::rankMiddle:
      return 15;
    case matchType::rankPrimary:
      return 10;
    default:
      return 0;
  }
}

int64_t plausibleRows(const Settings& settings, int64_t secondsSincePreviousGame) {
  const double seconds = static_cast<double>(std::max<int64_t>(0, secondsSincePreviousGame) +
                                             settings.gameGraceSeconds);
  return static_cast<int64_t>(seconds * settings.fastestRowsPerSecond);
}

// The word collection: a phrase index and the mask of its collected glyphs (bit i for glyph i).
struct Collection {
  int64_t phrase;
  uint32_t mask;
};

// The collection after a game. Glyphs come out of broken obstacles: a game collects at most one
// more glyph of the stored phrase and one more for every ten rows, never more than a phrase
// holds ("max_font" of the game settings), and never loses one. A phrase whose every glyph is
// collected is paid once (30 coins a glyph) and the next one begins; a phrase longer than
// "max_font" does not exist. Returns the coins of a completed phrase (0 when none).
int64_t advanceCollection(Collection& stored, int64_t phrase, int64_t shown, int64_t glyphs,
                          int64_t lines, int64_t maxGlyphs) {
  if (phrase != stored.phrase) return 0;
  const uint32_t claimed = static_cast<uint32_t>(shown);  // a negative text is bit 31 set
  const int added = std::popcount(claimed & ~stored.mask);
  if ((claimed & stored.mask) == stored.mask && added <= std::min(1 + lines / 10, maxGlyphs))
    stored.mask = claimed;
  if (glyphs < 1 || glyphs > std::min<int64_t>(32, maxGlyphs)) return 0;
  const uint32_t full = glyphs == 32 ? 0xFFFFFFFFu : (1u << glyphs) - 1;
  if (stored.mask != full) return 0;
  stored = {stored.phrase + 1, 0};
  return 30 * glyphs;
}

// Outside the match end's transaction, since no write depends on them and their reads span
// other players' rows: the place in today's rank class (live on every answer, a repeat's too)
// and dropping the account's replies older than the retry window (never answered again).
void afterMatchEnd(Call& call, nlohmann::json& reply) {
  if (isRankChallenge(static_cast<int>(call.number("match_type", 1, 5))))
    fillRankStanding(call, reply);
  call.db.prepare("DELETE FROM match_end_replies WHERE acct_id = ? AND created < ?")
      .bind(call.accountId)
      .bind(call.now - call.settings.matchEndRetrySeconds)
      .run();
}

// A match end's signed numbers, read and their check value tested.
struct MatchEndClaim {
  int64_t matchId, characterNum, coin, mark, lines, mushrooms;
  int type;
  int64_t characterId, characterShow;
  std::string signedText;
};

MatchEndClaim readClaim(Call& call) {
  MatchEndClaim claim{};
  claim.matchId = call.number("match_id", 0, 1LL << 50);
  claim.characterNum = call.number("character_num", 0, 1000);
  claim.coin = call.number("coin", -1000000, 1000000);
  claim.mark = call.number("mark", 0, 1000000000);
  claim.lines = call.number("lines", 0, 1000000);
  claim.mushrooms = call.number("mushroom_count", 0, 1000000);
  claim.type = static_cast<int>(call.number("match_type", 1, 5));
  const std::string verify = call.text("verify", 64);
  claim.characterId = call.optionalNumber("character_id", 0, -1000, 1000000);
  // The collected mask, one bit a glyph, written as a signed or an unsigned 32-bit number.
  claim.characterShow = call.optionalNumber("character_show", 0, -(1LL << 31), (1LL << 32) - 1);

  char signedText[256];
  std::snprintf(signedText, sizeof signedText,
                "match_id=%lld&character_num=%lld&coin=%lld&mark=%lld&lines=%lld&"
                "mushroom_count=%lld&match_type=%d",
                static_cast<long long>(claim.matchId), static_cast<long long>(claim.characterNum),
                static_cast<long long>(claim.coin), static_cast<long long>(claim.mark),
                static_cast<long long>(claim.lines), static_cast<long long>(claim.mushrooms),
                claim.type);
  if (!equalConstantTime(md5Hex(std::string(signedText) + call.settings.signSalt), verify))
    throw Refusal{status::badVerify};
  claim.signedText = signedText;
  return claim;
}

// The values by which a repeat of a match end is known (see matchEnd).
std::string repeatHash(Call& call, const MatchEndClaim& claim) {
  std::string values = claim.signedText;
  if (claim.type == matchType::rewardOrder)
    values += "&att_id=" + std::to_string(call.number("att_id", 0, 1LL << 50));
  return sha256Hex(values);
}

std::optional<std::string> storedMatchEndReply(Call& call, const std::string& requestHash) {
  Statement stored = call.db.prepare(
      "SELECT reply FROM match_end_replies WHERE acct_id = ? AND request_hash = ? AND "
      "created >= ?");
  stored.bind(call.accountId).bind(requestHash).bind(call.now - call.settings.matchEndRetrySeconds);
  if (!stored.step()) return std::nullopt;
  return stored.text(0);
}

// The game kind a match type is played as (the client's TempGameResultData game mode).
int gameKindOf(int type) {
  return type == matchType::oneAgainstOne ? 0 : type == matchType::rewardOrder ? 2 : type - 1;
}

// What the settlement reads of the player, from the server's own records: the level, the worn
// picture and the owned pictures' additions, in the order the picture-total reply lists them;
// and the board configuration the version check gives, which the replay's board must be built on.
std::vector<std::string> settlementFacts(Call& call) {
  std::vector<std::string> facts;
  {
    Statement account = call.db.prepare("SELECT exp, pic_id FROM accounts WHERE id = ?");
    account.bind(call.accountId);
    if (!account.step()) throw Refusal{status::notFound};
    facts = {"--level",  std::to_string(levelForExp(account.integer(0))),
             "--worn",   std::to_string(account.integer(1)),
             "--config", call.settings.gameConfig.dump()};
  }
  Statement owned =
      call.db.prepare("SELECT pic_id FROM owned_pics WHERE acct_id = ? ORDER BY pic_id");
  owned.bind(call.accountId);
  while (owned.step()) {
    for (const HeadPicture& picture : call.settings.pictures) {
      if (picture.id != owned.integer(0)) continue;
      char addition[32];
      std::snprintf(addition, sizeof addition, "%.17g", picture.addition);
      facts.insert(facts.end(), {"--addition", addition});
    }
  }
  return facts;
}

// Before the match end's transaction: a match end that carries its game's replay has the game
// played again, and what the game reached must be what the match end claims. The findings go to
// the handler, which pays them; a replay that cannot be played, runs too long or reaches
// anything else is refused here and credits nothing.
void prepareMatchEnd(Call& call) {
  const std::string* replay = call.form.find("replay");
  ReplayVerifier& verifier = call.server.replayVerifier();
  if (replay == nullptr || !verifier.enabled()) return;
  // The signature first: a forged match end costs no replay.
  const MatchEndClaim claim = readClaim(call);
  auto refuse = [&](int code, const std::string& why) {
    std::fprintf(stderr, "game-server: match end of account %lld refused: %s\n",
                 static_cast<long long>(call.accountId), why.c_str());
    throw Refusal{code};
  };
  if (replay->size() > static_cast<size_t>(call.settings.replayMaxBytes))
    refuse(status::replayRefused, "a replay of " + std::to_string(replay->size()) + " bytes");
  // A retry of a match end already paid is answered from its stored reply.
  if (storedMatchEndReply(call, repeatHash(call, claim))) return;

  const ReplayVerifier::Result result = verifier.verify(*replay, settlementFacts(call));
  switch (result.status) {
    case ReplayVerifier::Status::verified:
      break;
    case ReplayVerifier::Status::busy:
      refuse(status::replayBusy, result.message);
      break;
    case ReplayVerifier::Status::refused:
      refuse(status::replayRefused, "the replay: " + result.message);
      break;
    case ReplayVerifier::Status::timedOut:
    case ReplayVerifier::Status::failed:
      refuse(status::replayRefused, result.message);
      break;
  }
  const replaycheck::Outcome& game = result.outcome;
  char differs[320] = "";
  if (!game.reproduced) {
    std::snprintf(differs, sizeof differs, "the replay does not reach the end it recorded");
  } else if (game.gameKind != gameKindOf(claim.type) || game.matchId != claim.matchId) {
    std::snprintf(differs, sizeof differs,
                  "the replay is of kind %d match %d, not type %d match %lld", game.gameKind,
                  game.matchId, claim.type, static_cast<long long>(claim.matchId));
  } else if (game.mark != claim.mark || game.lines != claim.lines ||
             game.mushrooms != claim.mushrooms || game.phrase != claim.characterId ||
             game.glyphs != static_cast<uint32_t>(claim.characterShow) ||
             game.collected != claim.characterNum) {
    std::snprintf(
        differs, sizeof differs,
        "claimed mark %lld, lines %lld, mines %lld, phrase %lld, glyphs %lld of %lld; "
        "replayed %d, %d, %d, %d, %u of %d",
        static_cast<long long>(claim.mark), static_cast<long long>(claim.lines),
        static_cast<long long>(claim.mushrooms), static_cast<long long>(claim.characterId),
        static_cast<long long>(claim.characterShow), static_cast<long long>(claim.characterNum),
        game.mark, game.lines, game.mushrooms, game.phrase, game.glyphs, game.collected);
  }
  if (differs[0] != '\0') refuse(status::replayMismatch, differs);
  call.prepared = game;
}

nlohmann::json matchEnd(Call& call) {
  MatchEndClaim claim = readClaim(call);
  const int64_t matchId = claim.matchId;
  const int type = claim.type;
  // A replayed game pays what the replay reached (prepareMatchEnd refused any other claim).
  const auto* replayed = std::any_cast<replaycheck::Outcome>(&call.prepared);
  if (replayed != nullptr) {
    claim.mark = replayed->mark;
    claim.lines = replayed->lines;
    claim.mushrooms = replayed->mushrooms;
    claim.characterId = replayed->phrase;
    claim.characterShow = static_cast<int64_t>(replayed->glyphs);
    claim.characterNum = replayed->collected;
  }
  const int64_t characterNum = claim.characterNum;
  const int64_t mark = claim.mark;
  const int64_t lines = claim.lines;
  const int64_t mushrooms = claim.mushrooms;
  const int64_t characterId = claim.characterId;
  const int64_t characterShow = claim.characterShow;

  // The same match end again within the window is the client's retry: the stored reply. A
  // repeat is known by its values (the signed numbers, and the order it attacks), not by the
  // raw body, in which another tool list or a zero-padded number would make it look new.
  const std::string requestHash = repeatHash(call, claim);
  if (const std::optional<std::string> stored = storedMatchEndReply(call, requestHash)) {
    call.afterCommit = afterMatchEnd;
    return nlohmann::json::parse(*stored);
  }

  Collection collection{0, 0};
  int64_t previousBest = 0;
  int64_t lastPlay = 0;
  {
    Statement account = call.db.prepare(
        "SELECT character_id, character_show, hiscore, last_play FROM accounts WHERE id = ?");
    account.bind(call.accountId);
    account.step();
    collection = {account.integer(0), static_cast<uint32_t>(account.integer(1))};
    previousBest = account.integer(2);
    lastPlay = account.integer(3);
  }
  // Without a replay, a game lasts at most since the account's previous game or login: its rows
  // are bounded by that time at the fastest scroll, and the score by the rows.
  if (replayed == nullptr) {
    if (lines > plausibleRows(call.settings, call.now - lastPlay))
      throw Refusal{status::implausible};
    if (mark > plausibleScoreLimit(call, lines, mushrooms)) throw Refusal{status::implausible};
  }

  nlohmann::json reply = {{"status", status::ok}};
  int64_t gameExp = 0;  // this game's own experience
  int64_t expAdd = 0;   // and what the reply shows, with a whole match's share
  int64_t levelUpCoins = 0;
  int matchStatus = 0, round = 0;
  if (type == matchType::oneAgainstOne) {
    MatchBonus bonus;
    const Match match = playRound(call, matchId, mark, bonus);
    matchStatus = match.state;
    round = match.round;
    gameExp = 10;
    expAdd = gameExp + bonus.exp;
    levelUpCoins = bonus.levelUpCoins;
  } else if (type == matchType::rewardOrder) {
    const int64_t target = call.number("att_id", 0, 1LL << 50);
    call.optionalNumber("exp_add", 0, -1000000000, 1000000000);
    call.optionalNumber("att_mark", 0, -1000000000, 1000000000);
    useVitality(call, call.accountId);
    gameExp = expAdd = settleRewardOrder(call, target, mark);
  } else {
    call.optionalText("tool_id", 256);
    useVitality(call, call.accountId);
    recordRankScore(call, type, mark);
    gameExp = expAdd = 5 + std::min<int64_t>(45, lines / 4);
  }

  changeCoins(call, call.accountId, gameCoins(type, lines), "game",
              "match type " + std::to_string(type));
  const int64_t phraseCoins =
      advanceCollection(collection, characterId, characterShow, characterNum, lines,
                        call.settings.gameConfig.value("max_font", 8));
  if (phraseCoins > 0)
    changeCoins(call, call.accountId, phraseCoins, "word collection",
                "phrase " + std::to_string(collection.phrase - 1));
  levelUpCoins += addExperience(call, call.accountId, gameExp);
  call.db
      .prepare(
          "UPDATE accounts SET last_play = ?, rolls = 0, relives = 0, character_id = ?, "
          "character_show = ?, total_lines = total_lines + ?, "
          "total_mushrooms = total_mushrooms + ?, hiscore = MAX(hiscore, ?), "
          "hilines = MAX(hilines, ?), "
          "wkhiscore = CASE WHEN week = ? THEN MAX(wkhiscore, ?) ELSE ? END, "
          "wkhilines = CASE WHEN week = ? THEN MAX(wkhilines, ?) ELSE ? END, week = ? "
          "WHERE id = ?")
      .bind(call.now)
      .bind(collection.phrase)
      .bind(static_cast<int64_t>(collection.mask))
      .bind(lines)
      .bind(mushrooms)
      .bind(mark)
      .bind(lines)
      .bind(call.day() / 7)
      .bind(mark)
      .bind(mark)
      .bind(call.day() / 7)
      .bind(lines)
      .bind(lines)
      .bind(call.day() / 7)
      .bind(call.accountId)
      .run();

  const nlohmann::json detail = userDetail(call, call.accountId);
  const Vitality vitality = currentVitality(call, call.accountId);
  reply["level"] = detail["level"];
  // "coins_add" is what a level reached pays: the client shows its level-up dialog for it.
  reply["coins_add"] = levelUpCoins;
  reply["coins"] = detail["coin"];
  reply["exp"] = detail["exp"];
  reply["exp_add"] = expAdd;
  reply["exp_targ"] = detail["nextexp"];
  // The best before this game: the client tells a new record by the final score beating it.
  reply["hishiscore"] = previousBest;
  reply["match_status"] = matchStatus;
  reply["round"] = round;
  reply["range_number"] = 0;
  reply["range_min_score"] = 0;
  reply["vitality"] = vitality.points;
  reply["vitality_seconds"] = vitality.secondsToNext;
  call.db
      .prepare(
          "INSERT INTO match_end_replies (acct_id, request_hash, reply, created) "
          "VALUES (?, ?, ?, ?) ON CONFLICT (acct_id, request_hash) DO UPDATE SET "
          "reply = excluded.reply, created = excluded.created")
      .bind(call.accountId)
      .bind(requestHash)
      .bind(reply.dump())
      .bind(call.now)
      .run();
  call.afterCommit = afterMatchEnd;
  return reply;
}

nlohmann::json toolList(Call& call) {
  nlohmann::json tools = nlohmann::json::array(), firstCharge = nlohmann::json::array();
  for (const Tool& t : call.settings.tools) {
    if (t.firstRechargeOnly)
      firstCharge.push_back({{"id", t.id}, {"name", t.name}, {"coin", t.coin}});
    else
      tools.push_back({{"id", t.id},
                       {"name", t.name},
                       {"passlevel", t.passLevel},
                       {"level", t.level},
                       {"coin", t.coin}});
  }
  return {{"status", status::ok}, {"tooltab", tools}, {"frist_recharge", firstCharge}};
}

nlohmann::json openTools(Call& call) {
  nlohmann::json list = nlohmann::json::array();
  for (const Tool* t : toolsOpenTo(call, call.accountId))
    list.push_back({{"id", t->id}, {"state", 1}});
  return {{"status", status::ok}, {"tool_tab", list}};
}

nlohmann::json firstPlay(Call& call) {
  Statement read = call.db.prepare("SELECT first_play_taken FROM accounts WHERE id = ?");
  read.bind(call.accountId);
  read.step();
  return {{"status", status::ok}, {"first_play", read.integer(0) == 0 ? 1 : 0}};
}

nlohmann::json setFirstPlay(Call& call) {
  call.db.prepare("UPDATE accounts SET first_play_taken = 1 WHERE id = ? AND first_play_taken = 0")
      .bind(call.accountId)
      .run();
  if (call.db.changes() == 0) throw Refusal{status::alreadyDone};
  const int64_t balance =
      changeCoins(call, call.accountId, call.settings.firstPlayCoins, "first play", "");
  return {{"status", status::ok}, {"coin", balance}};
}

nlohmann::json collectedWord(Call& call) {
  Statement read =
      call.db.prepare("SELECT character_id, character_show FROM accounts WHERE id = ?");
  read.bind(call.accountId);
  read.step();
  return {{"status", status::ok},
          {"character_id", read.integer(0)},
          {"character_show", read.integer(1)}};
}

}  // namespace

nlohmann::json oneVsOneCountReply(Call& call) {
  int count = 0;
  for (const Match& match : matchesOf(call, call.accountId))
    if (match.state != kEnded && match.toMove() == call.accountId) ++count;
  return {{"status", status::ok}, {"count", count}};
}

nlohmann::json matchInvitesReply(Call& call) {
  nlohmann::json list = nlohmann::json::array();
  for (const Match& match : matchesOf(call, call.accountId)) {
    const bool mineCreated = match.creator == call.accountId;
    const int64_t opponent = mineCreated ? match.invitee : match.creator;
    Statement read = call.db.prepare("SELECT acct, nick, pic_id FROM accounts WHERE id = ?");
    read.bind(opponent);
    read.step();
    list.push_back({{"type", mineCreated ? 0 : 1},
                    {"match_event",
                     {{"level", match.level},
                      {"coin", 0},
                      {"create_time", formatTime(match.created)},
                      {"acct", read.text(0)},
                      {"match_id", match.id},
                      {"match_status", match.state},
                      {"map_id", match.mapId},
                      {"nick", read.isNull(1) ? std::string("nil") : read.text(1)},
                      {"pic_id", read.integer(2)},
                      {"round", match.round},
                      {"diff_time", std::max<int64_t>(0, call.now - match.updated)},
                      {"winner", match.winner},
                      {"message_count", unreadMessages(call, match.id, call.accountId)},
                      {"acct_id", opponent}}}});
  }
  return {{"status", status::ok}, {"match_detail", list}};
}

void addPlayRoutes(std::vector<Route>& routes) {
  routes.insert(routes.end(), {
                                  {"/user/set_pass_level", Auth::required, setPassLevel},
                                  {"/user/get_pass_level", Auth::required, getPassLevel},
                                  {"/game/match_get_usr", Auth::required, matchGetUser},
                                  {"/game/match_create", Auth::required, matchCreate},
                                  {"/game/match_get_result", Auth::required, matchGetResult},
                                  {"/game/match_end", Auth::required, matchEnd},
                                  {"/game/match_msg_get", Auth::required, messageList},
                                  {"/game/match_msg_send", Auth::required, messageSend},
                                  {"/game/match_msg_get_count", Auth::required, messageCount},
                                  {"/game/match_msg_view", Auth::required, messageView},
                                  {"/game/tool", Auth::required, toolList},
                                  {"/game/match_tool", Auth::required, openTools},
                                  {"/game/get_first_play", Auth::required, firstPlay},
                                  {"/user/set_first_play", Auth::required, setFirstPlay},
                                  {"/user/get_user_character", Auth::required, collectedWord},
                              });
  // The match end writes its own account's rows, the match row and the opponent's account row
  // (updated in place), and adds to the rank class's bucket counts: its account's lock holds it.
  // Its replay, when it carries one, is played before the transaction.
  for (Route& route : routes)
    if (route.handler == matchEnd) {
      route.locking = Locking::account;
      route.prepare = prepareMatchEnd;
    }
}

}  // namespace server
