// Tests of one-against-one matches: a whole match of three rounds between two accounts, turns,
// secrecy of the opponent's score, messages, abandonment and a modified client's requests.
#include "tests/server/ServerFixture.h"

namespace server_test {

class ServerMatches : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    creator = newPlayer("creator", "Cree");
    invitee = newPlayer("invitee", "Vitt");
  }

  int64_t createMatch() {
    auto reply = post("/game/match_create", "acct=&nick=Vitt&level=1&map_id=1", creator.token);
    EXPECT_EQ(reply["status"], 0) << reply.dump();
    EXPECT_EQ(reply["nick"], "Vitt");
    return reply.value("match_id", 0);
  }

  nlohmann::json endRound(const Player& player, int64_t matchId, int64_t mark) {
    return post("/game/match_end", matchEndBody(matchId, mark, 20, 3, 1), player.token);
  }

  nlohmann::json listEntry(const Player& player, int64_t matchId) {
    auto page =
        post("/page/one_vs_one", "acct_id=" + std::to_string(player.id) + "&type=2", player.token);
    auto invites = nlohmann::json::parse(page["match_get_invite_result"].get<std::string>());
    for (const auto& entry : invites["match_detail"])
      if (entry["match_event"]["match_id"] == matchId) return entry;
    return {};
  }

  Player creator, invitee;
};

TEST_F(ServerMatches, ThreeRoundsWithTurnsAndWinner) {
  const int64_t match = createMatch();
  // Round 1: the creator moves first (state 0), then the invitee (state 1).
  EXPECT_EQ(listEntry(creator, match)["match_event"]["match_status"], 0);
  EXPECT_EQ(listEntry(invitee, match)["type"], 1);
  auto r = endRound(creator, match, 1000);
  EXPECT_EQ(r["status"], 0);
  EXPECT_EQ(r["match_status"], 1);
  EXPECT_EQ(r["round"], 1);
  EXPECT_EQ(post("/game/match_get_result", "type=2&match_id=" + std::to_string(match),
                 creator.token)["winner"],
            0);  // not decided yet
  r = endRound(invitee, match, 900);
  EXPECT_EQ(r["match_status"], 2);
  EXPECT_EQ(r["round"], 2);
  EXPECT_EQ(endRound(creator, match, 1200)["match_status"], 1);
  EXPECT_EQ(endRound(invitee, match, 1500)["round"], 3);
  EXPECT_EQ(endRound(creator, match, 800)["match_status"], 1);
  r = endRound(invitee, match, 700);
  EXPECT_EQ(r["match_status"], 4);
  EXPECT_EQ(r["round"], 4);
  // Totals 3000 against 3100: the invitee wins (winner code 3).
  const auto entry = listEntry(creator, match);
  EXPECT_EQ(entry["match_event"]["winner"], 3);
  EXPECT_EQ(entry["match_event"]["round"], 4);
  auto result =
      post("/game/match_get_result", "type=2&match_id=" + std::to_string(match), creator.token);
  EXPECT_EQ(result["match_result_detail"].size(), 6u);
  EXPECT_EQ(result["winner"], 3);  // the verdict goes with the rounds too
  EXPECT_EQ(post("/user/query_by_acct", "acct=invitee", creator.token)["winner"], 1);
  EXPECT_EQ(post("/user/query_by_acct", "acct=creator", creator.token)["loser"], 1);
  // Nothing more is accepted once the match has ended.
  EXPECT_EQ(endRound(creator, match, 1)["status"], 6);
}

TEST_F(ServerMatches, OutOfTurnRepeatedAndForeignMatchEndsAreRefused) {
  const int64_t match = createMatch();
  const int64_t before = coins(invitee);
  EXPECT_EQ(endRound(invitee, match, 1000)["status"], 6);  // not the invitee's turn
  EXPECT_EQ(endRound(creator, match, 1000)["status"], 0);
  // The same body again is a retry: the stored reply, nothing played twice.
  auto retry = endRound(creator, match, 1000);
  EXPECT_EQ(retry["status"], 0);
  EXPECT_EQ(retry["match_status"], 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM match_scores WHERE match_id = ?", match), 1);
  EXPECT_EQ(endRound(creator, match, 1001)["status"], 6);  // another score, still not its turn
  const Player stranger = newPlayer("stranger", "Strn");
  EXPECT_EQ(endRound(stranger, match, 1000)["status"], 6);
  EXPECT_EQ(coins(invitee), before);
}

TEST_F(ServerMatches, WrongCheckValueOrImplausibleScoreChangesNothing) {
  const int64_t match = createMatch();
  const int64_t before = coins(creator);
  EXPECT_EQ(
      post("/game/match_end", matchEndBody(match, 1000, 20, 3, 1, "&tool_id=", 0, 0, "wrongsalt"),
           creator.token)["status"],
      13);
  // A body whose signed numbers were changed after signing.
  std::string body = matchEndBody(match, 1000, 20, 3, 1);
  body.replace(body.find("mark=1000"), 9, "mark=9999");
  EXPECT_EQ(post("/game/match_end", body, creator.token)["status"], 13);
  EXPECT_EQ(
      post("/game/match_end", matchEndBody(match, 900000000, 1, 0, 1), creator.token)["status"],
      14);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM match_scores"), 0);
  EXPECT_EQ(coins(creator), before);
}

TEST_F(ServerMatches, ClaimedCoinsAndExperienceAreRecomputed) {
  const int64_t match = createMatch();
  const int64_t before = coins(creator);
  auto reply = post("/game/match_end", matchEndBody(match, 1000, 20, 3, 1, "&tool_id=", 99999),
                    creator.token);
  ASSERT_EQ(reply["status"], 0);
  for (const char* member :
       {"level", "coins_add", "coins", "exp", "match_status", "exp_add", "exp_targ", "hishiscore",
        "range_number", "range_min_score", "vitality", "vitality_seconds", "round"})
    EXPECT_TRUE(reply[member].is_number_integer()) << member;
  EXPECT_EQ(reply["coins_add"], 0);  // no level reached
  EXPECT_EQ(reply["coins"], before);
  EXPECT_EQ(reply["exp_add"], 10);
  // A game pays what the client's settlement counts: rank challenges from 15 rows on.
  struct Case {
    int type;
    int lines;
    int64_t coins;
  } cases[] = {{1, 40, 0}, {4, 14, 0}, {4, 15, 10}};
  for (const Case& c : cases) {
    const int64_t id = c.type == 1 ? createMatch() : 0;
    const int64_t start = coins(creator);
    auto end = post("/game/match_end",
                    matchEndBody(id, 1000, c.lines, 0, c.type, "&tool_id=", 5000), creator.token);
    ASSERT_EQ(end["status"], 0) << end.dump();
    EXPECT_EQ(end["coins"], start + c.coins) << c.type << " " << c.lines;
  }
}

TEST_F(ServerMatches, ReachingALevelPaysCoinsAddAndTheBestBeforeTheGameIsShown) {
  // 180 rows give a rank game 50 experience; level 2 starts at 100.
  const auto rankGame = [&](int64_t mark) {
    server_->advanceClock(60);  // long enough a game for its rows
    return post("/game/match_end", matchEndBody(0, mark, 180, 0, 4), creator.token);
  };
  const int64_t before = coins(creator);
  auto first = rankGame(30000);
  ASSERT_EQ(first["status"], 0);
  EXPECT_EQ(first["coins_add"], 0);
  EXPECT_EQ(first["level"], 1);
  EXPECT_EQ(first["hishiscore"], 0);  // the client sees a new record: 30000 beats 0
  auto second = rankGame(20000);
  EXPECT_EQ(second["level"], 2);
  EXPECT_EQ(second["coins_add"], server_->settings().levelUpCoins);
  EXPECT_EQ(second["hishiscore"], 30000);
  EXPECT_EQ(second["coins"], before + 2 * 10 + server_->settings().levelUpCoins);
  server_->advanceClock(server_->settings().matchEndRetrySeconds + 1);
  EXPECT_EQ(rankGame(40000)["hishiscore"], 30000);
  // Only the replies a retry may still ask for are kept.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM match_end_replies WHERE acct_id = ?", creator.id), 1);
  EXPECT_EQ(post("/rank/get_history_rank", "nil", creator.token)["hiscore"], 40000);
}

TEST_F(ServerMatches, OpponentsScoreOfAnUnplayedRoundStaysSecret) {
  const int64_t match = createMatch();
  const std::string body = "type=2&match_id=" + std::to_string(match);
  EXPECT_EQ(post("/game/match_get_result", body, creator.token)["status"], 9);  // nothing played
  endRound(creator, match, 1234);
  // The invitee learns that round 1 was played by the creator, not the score.
  auto seen = post("/game/match_get_result", body, invitee.token);
  ASSERT_EQ(seen["status"], 0);
  ASSERT_EQ(seen["match_result_detail"].size(), 1u);
  const auto& hidden = seen["match_result_detail"][0]["match_result"];
  EXPECT_EQ(hidden["nick"], "Cree");
  EXPECT_EQ(hidden["round"], 1);
  EXPECT_FALSE(hidden.contains("score"));
  EXPECT_EQ(seen.dump().find("1234"), std::string::npos);
  auto own = post("/game/match_get_result", body, creator.token);
  ASSERT_EQ(own["match_result_detail"].size(), 1u);
  EXPECT_EQ(own["match_result_detail"][0]["match_result"]["score"], 1234);
  endRound(invitee, match, 1000);
  endRound(creator, match, 4321);  // round 2, again unseen by the invitee
  auto both = post("/game/match_get_result", body, invitee.token);
  ASSERT_EQ(both["match_result_detail"].size(), 3u);
  EXPECT_EQ(both["match_result_detail"][0]["match_result"]["score"], 1234);
  EXPECT_FALSE(both["match_result_detail"][2]["match_result"].contains("score"));
}

TEST_F(ServerMatches, MessagesOnlyBetweenTheTwoPlayers) {
  const int64_t match = createMatch();
  const std::string id = std::to_string(match);
  EXPECT_EQ(post("/game/match_msg_send", "match_id=" + id + "&msg=Your turn & hurry=now",
                 creator.token)["status"],
            0);
  EXPECT_EQ(post("/game/match_msg_get_count", "match_id=" + id, invitee.token)["message_count"], 1);
  EXPECT_EQ(listEntry(invitee, match)["match_event"]["message_count"], 1);
  const Player stranger = newPlayer("snoop", "Snoop");
  EXPECT_EQ(post("/game/match_msg_get", "type=2&match_id=" + id, stranger.token)["status"], 6);
  EXPECT_EQ(post("/game/match_msg_send", "match_id=" + id + "&msg=hi", stranger.token)["status"],
            6);
  for (const char* path :
       {"/game/match_get_result", "/game/match_msg_get_count", "/game/match_msg_view"})
    EXPECT_EQ(post(path, "type=2&match_id=" + id, stranger.token)["status"], 6) << path;
  auto board = post("/game/match_msg_get", "type=2&match_id=" + id, invitee.token);
  ASSERT_EQ(board["list"].size(), 1u);
  // The body is not percent-encoded by the client, so "&" splits it: the first piece is the text.
  EXPECT_EQ(board["list"][0]["msg_detail"]["msg"], "Your turn ");
  EXPECT_EQ(board["list"][0]["type"], 1);
  EXPECT_EQ(post("/game/match_msg_get_count", "match_id=" + id, invitee.token)["message_count"], 0);
  // Filter, length and rate limits hold on the server too.
  EXPECT_EQ(post("/game/match_msg_send", "match_id=" + id + "&msg=fuck", invitee.token)["status"],
            42);
  // Spaces inside a listed word do not hide it, as on the client.
  EXPECT_EQ(
      post("/game/match_msg_send", "match_id=" + id + "&msg=f u  ck off", invitee.token)["status"],
      42);
  EXPECT_EQ(post("/game/match_msg_send", "match_id=" + id + "&msg=" + std::string(127, 'a'),
                 invitee.token)["status"],
            2);
  EXPECT_EQ(post("/game/match_msg_send", "match_id=" + id + "&msg=again", creator.token)["status"],
            8);
}

TEST_F(ServerMatches, WaitingTooLongAbandonsTheMatch) {
  const int64_t match = createMatch();
  endRound(creator, match, 1000);
  // After 12.5 days the client offers a reminder: the match is still open then. (The tokens have
  // expired meanwhile: the client logs in again.)
  const auto later = [&](int64_t seconds) {
    server_->advanceClock(seconds);
    for (Player* player : {&creator, &invitee})
      player->token = post("/user/login", "acct=" + player->acct + "&password=" + player->password +
                                              "&plat_id=0&uin=&session=")
                          .value("token", "");
  };
  later(1080000);
  auto waiting = listEntry(creator, match);
  EXPECT_EQ(waiting["match_event"]["match_status"], 1);
  EXPECT_GE(waiting["match_event"]["diff_time"], 1080000);
  EXPECT_EQ(post("/game/match_msg_send", "match_id=" + std::to_string(match) + "&msg=Your turn",
                 creator.token)["status"],
            0);
  later(server_->settings().matchTurnLimitSeconds - 1080000 + 10);
  const auto entry = listEntry(creator, match);
  EXPECT_EQ(entry["match_event"]["match_status"], 4);
  EXPECT_EQ(entry["match_event"]["round"], 1);
  EXPECT_EQ(entry["match_event"]["winner"], 2);  // the creator wins, the invitee gave up
  EXPECT_EQ(endRound(invitee, match, 5000)["status"], 6);
}

TEST_F(ServerMatches, RandomOpponentIsAnotherAccountAndFriendMustExist) {
  auto opponent = post("/game/match_get_usr", "nil", creator.token);
  ASSERT_EQ(opponent["status"], 0);
  EXPECT_EQ(opponent["acct"], "invitee");
  EXPECT_EQ(
      post("/game/match_create", "acct=&nick=Nobody&level=1&map_id=1", creator.token)["status"],
      23);
  EXPECT_EQ(post("/game/match_create", "acct=&nick=Cree&level=1&map_id=1", creator.token)["status"],
            23);
  auto byAccount = post("/game/match_create", "acct=invitee&nick=&level=1&map_id=1", creator.token);
  EXPECT_EQ(byAccount["status"], 0);
  EXPECT_EQ(post("/page/one_vs_one", "acct_id=" + std::to_string(invitee.id) + "&type=2",
                 creator.token)["status"],
            6);
  auto count =
      post("/page/one_vs_one", "acct_id=" + std::to_string(creator.id) + "&type=2", creator.token);
  EXPECT_EQ(nlohmann::json::parse(count["onevone_count_result"].get<std::string>())["count"], 1);
}

TEST_F(ServerMatches, WordCollectionMovesOneGlyphAGameAndPaysEachPhraseOnce) {
  // Rank games of 10 rows pay no coins of their own and may bring two glyphs; the show value is
  // the mask of glyphs.
  const auto end = [&](int mark, int characterNum, int phrase, int64_t mask) {
    server_->advanceClock(server_->settings().vitalityPeriodSeconds);  // a point for each game
    return post("/game/match_end",
                matchEndBody(0, mark, 10, 0, 4, "&tool_id=", 0, characterNum, "",
                             "&character_id=" + std::to_string(phrase) +
                                 "&character_show=" + std::to_string(mask)),
                creator.token);
  };
  auto word = [&] { return post("/user/get_user_character", "nil", creator.token); };
  EXPECT_EQ(end(1000, 0, 0, 0b1101)["status"], 0);
  EXPECT_EQ(word()["character_show"], 0);  // three glyphs in one game: not believed
  end(1001, 0, 0, 0b1100);
  EXPECT_EQ(word()["character_show"], 0b1100);
  end(1002, 0, 0, 0b0001);  // glyphs lost: not believed
  EXPECT_EQ(word()["character_show"], 0b1100);
  end(1003, 0, 0, 0b1110);
  // The phrase of four glyphs claimed complete while one is missing pays nothing.
  const int64_t before = coins(creator);
  EXPECT_EQ(end(1004, 4, 0, 0b1110)["coins"], before);
  EXPECT_EQ(word()["character_id"], 0);
  // The game that collects the last glyph completes it: 30 coins a glyph, the next one begins.
  EXPECT_EQ(end(1005, 4, 0, 0b1111)["coins"], before + 120);
  EXPECT_EQ(word()["character_id"], 1);
  EXPECT_EQ(word()["character_show"], 0);
  EXPECT_EQ(end(1006, 4, 0, 0b1111)["coins"], before + 120);  // the same phrase again
  EXPECT_EQ(end(1007, 1, 5, 0b1)["coins"], before + 120);     // a phrase not reached
  EXPECT_EQ(word()["character_id"], 1);
  // A mask written as a negative number is bit 31.
  EXPECT_EQ(end(1008, 0, 1, -2147483648LL)["status"], 0);
  EXPECT_EQ(word()["character_show"], 2147483648LL);
}

}  // namespace server_test
