// Tests of the daily rank challenge (vitality running out and bought back, classes, the next
// day's awards), reward orders and the ranking boards.
#include "tests/server/ServerFixture.h"

namespace server_test {

using ServerRank = ServerFixture;

nlohmann::json subReply(const nlohmann::json& page, const char* member) {
  return nlohmann::json::parse(page[member].get<std::string>());
}

// A rank game's end signed with the client's salt, its check value worked out by hand once:
// MD5 of the signed numbers followed by "tfy19salt". One digit off and it is refused.
TEST_F(ServerRank, SignedMatchEndKnownAnswer) {
  const Player player = newPlayer("signer");
  const std::string numbers =
      "match_id=0&character_num=0&coin=0&mark=1234&lines=10&mushroom_count=0&match_type=4";
  const std::string tail = "&tool_id=&character_id=0&character_show=0";
  EXPECT_EQ(post("/game/match_end", numbers + "&verify=4a34dc2349da8c16b0c7e984854cd435" + tail,
                 player.token)["status"],
            13);
  const auto reply = post(
      "/game/match_end", numbers + "&verify=4a34dc2349da8c16b0c7e984854cd434" + tail, player.token);
  EXPECT_EQ(reply["status"], 0) << reply.dump();
  EXPECT_EQ(matchEndBody(0, 1234, 10, 0, 4),
            numbers +
                "&tool_id=&verify=4a34dc2349da8c16b0c7e984854cd434&character_id=0"
                "&character_show=0")
      << "the fixture signs as the client does";
}

TEST_F(ServerRank, ADayOfChallengesWithVitalityRunningOutAndBoughtBack) {
  const Player player = newPlayer("ranker");
  const auto& s = server_->settings();
  for (int game = 0; game < s.vitalityMax; ++game) {
    auto reply = post("/game/match_end", matchEndBody(0, 1000 + game, 10, 0, 4), player.token);
    ASSERT_EQ(reply["status"], 0) << reply.dump();
    EXPECT_EQ(reply["vitality"], s.vitalityMax - 1 - game);
  }
  const int64_t before = coins(player);
  EXPECT_EQ(post("/game/match_end", matchEndBody(0, 5000, 10, 0, 4), player.token)["status"], 10);
  EXPECT_EQ(coins(player), before);
  // The purchase count of the day sets the price: base, then base + step.
  EXPECT_EQ(post("/vitality/get_recover_vitality_count", " ", player.token)["count"], 1);
  auto bought = post("/game/add_vitality", " ", player.token);
  ASSERT_EQ(bought["status"], 0);
  EXPECT_EQ(bought["coin"], before - s.vitalityPriceBase);
  EXPECT_EQ(bought["vitality"], 1);
  EXPECT_EQ(post("/vitality/get_recover_vitality_count", " ", player.token)["count"], 2);
  EXPECT_EQ(post("/game/match_end", matchEndBody(0, 5000, 10, 0, 4), player.token)["status"], 0);
  EXPECT_EQ(post("/game/add_vitality", " ", player.token)["coin"],
            before - 2 * s.vitalityPriceBase - s.vitalityPriceStep);  // 10 rows pay no coins
  // A point comes back each period.
  auto page = post("/page/tierl_rank_page", " ", player.token);
  const auto user = subReply(page, "user_data");
  EXPECT_EQ(user["vitality"], 1);
  EXPECT_GT(user["vitality_seconds"], 0);
  server_->advanceClock(s.vitalityPeriodSeconds);
  EXPECT_EQ(subReply(post("/page/tierl_rank_page", " ", player.token), "user_data")["vitality"], 2);
  // Today's place in the class of the first challenge.
  const auto today = subReply(page, "today_rank_result");
  EXPECT_EQ(today["first_challenge"], 1);
  EXPECT_EQ(today["rank"], 1);
  EXPECT_EQ(today["score"], 5000);
  EXPECT_EQ(today["rank_name"].get<std::string>().rfind("LOW_LEVEL_NEWBIE|", 0), 0u);
}

TEST_F(ServerRank, NextDayAwardsArePaidOncePerPlace) {
  const Player a = newPlayer("alpha"), b = newPlayer("beta"), c = newPlayer("gamma");
  post("/game/match_end", matchEndBody(0, 3000, 10, 0, 4), a.token);
  post("/game/match_end", matchEndBody(0, 2000, 10, 0, 4), b.token);
  post("/game/match_end", matchEndBody(0, 1000, 10, 0, 4), c.token);
  server_->advanceClock(86400);
  const auto today = subReply(post("/page/tierl_rank_page", " ", a.token), "today_rank_result");
  EXPECT_EQ(today["first_challenge"], 0);
  EXPECT_EQ(today["yesterday_rank"][0]["nick"], "alpha");
  EXPECT_EQ(today["award_info"]["status"], 0);
  EXPECT_EQ(today["award_info"]["rank_index"], 1);
  const int64_t before = coins(a);
  auto claim = post("/game/gain_rank_award", " ", a.token);
  ASSERT_EQ(claim["status"], 0);
  EXPECT_EQ(claim["coin"], before + 300);
  EXPECT_EQ(post("/game/gain_rank_award", " ", a.token)["status"], 7);
  EXPECT_EQ(subReply(post("/page/tierl_rank_page", " ", a.token),
                     "today_rank_result")["award_info"]["status"],
            2);
  EXPECT_EQ(post("/user/query_by_acct", "acct=alpha", a.token)["gold_medal"], 1);
  auto yesterday = post("/game/get_day_rank_yesterday_award", " ", b.token);
  EXPECT_EQ(yesterday["user_award_info"].size(), 3u);
  auto board = post("/rank/get_yesterday_match_rank", "nil", c.token);
  EXPECT_EQ(board["top_three"].size(), 3u);
  EXPECT_EQ(board["self_rank"]["rank"], 3);
  // The rows of the board are numbered by their position: the list starts at the first place.
  ASSERT_EQ(board["list"].size(), 3u);
  EXPECT_EQ(board["list"][0]["nick"], "alpha");
  EXPECT_EQ(board["list"][2]["score"], 1000);
}

TEST_F(ServerRank, HigherClassesNeedTheirLevel) {
  const Player player = newPlayer("lowlevel");
  EXPECT_EQ(post("/game/match_end", matchEndBody(0, 1000, 10, 0, 2), player.token)["status"], 6);
  EXPECT_EQ(post("/game/match_end", matchEndBody(0, 1000, 10, 0, 5), player.token)["status"], 6);
}

TEST_F(ServerRank, RewardOrdersAreOfferedBeatenOnceAndPaidFromTheServersTable) {
  const Player target = newPlayer("target");
  post("/game/match_end", matchEndBody(0, 2000, 10, 0, 4), target.token);
  const Player hunter = newPlayer("hunter");
  auto page = post("/page/attack_reward_page", " ", hunter.token);
  const auto orders = subReply(page, "attack_reward_result");
  // The client draws the orders only when there are six: the one other player, six times.
  ASSERT_EQ(orders["att_data"].size(), 6u);
  const auto order = orders["att_data"][0];
  EXPECT_EQ(order["user_id"], target.id);
  EXPECT_EQ(orders["att_data"][5]["user_id"], target.id);
  const int64_t mark = order["mark"], addexp = order["addexp"];
  const std::string id = std::to_string(target.id);
  const auto attack = [&](int64_t score, const std::string& targetId) {
    server_->advanceClock(server_->settings().vitalityPeriodSeconds);  // a point for each game
    return post(
        "/game/match_end",
        matchEndBody(0, score, 10, 0, 3, "&att_id=" + targetId + "&exp_add=9999&att_mark=1"),
        hunter.token);
  };
  // A target that was not offered, or a claimed reward, counts for nothing.
  EXPECT_EQ(attack(mark, std::to_string(hunter.id))["status"], 6);
  EXPECT_EQ(attack(mark - 1, id)["exp_add"], 0);
  int64_t exp = 0;
  for (int beaten = 1; beaten <= 6; ++beaten) {
    auto reply = attack(mark + beaten, id);
    ASSERT_EQ(reply["status"], 0) << reply.dump();
    EXPECT_EQ(reply["exp_add"], addexp);
    exp += addexp;
    EXPECT_EQ(reply["exp"], exp);
  }
  EXPECT_EQ(attack(mark + 10, id)["status"], 7);  // every order of that player is beaten
  const auto after = subReply(post("/page/attack_reward_page", " ", hunter.token),
                              "attack_reward_result")["att_data"];
  for (const auto& entry : after) EXPECT_EQ(entry["attstatus"], 2);
  // All beaten: the refresh is free.
  const int64_t before = coins(hunter);
  auto refreshed = post("/game/attack_reward_refresh", " ", hunter.token);
  EXPECT_EQ(refreshed["status"], 0);
  EXPECT_EQ(coins(hunter), before);
  auto paid = post("/game/attack_reward_refresh", " ", hunter.token);
  EXPECT_EQ(paid["coin"], before - server_->settings().rewardRefreshPrice);
}

TEST_F(ServerRank, BoardsListPlayersWithTheirOwnFigures) {
  const Player a = newPlayer("scorer");
  post("/game/match_end", matchEndBody(0, 4321, 10, 0, 4), a.token);
  auto score = post("/rank/get_history_rank", "nil", a.token);
  EXPECT_EQ(score["hiscore"], 4321);
  EXPECT_EQ(score["list"][0]["usr_from_id"], a.id);
  EXPECT_EQ(post("/rank/get_medal_rank", "nil", a.token)["list"].size(), 1u);
  EXPECT_EQ(post("/rank/get_prestige_rank", "nil", a.token)["prestige"], 0);
  EXPECT_EQ(post("/rank/get_today_match_rank", "nil", a.token)["self_rank"]["score"], 4321);
  auto luck = post("/game/get_luck_rank", " ", a.token);
  EXPECT_EQ(luck["today_rank"].size(), 1u);
}

TEST_F(ServerRank, EachPlayersPlaceIsItsRowOnTheBoardEvenOnEqualScores) {
  const int scores[] = {500, 900, 900, 300, 900, 500};
  std::vector<Player> players;
  for (int i = 0; i < 6; ++i) {
    players.push_back(newPlayer("tie" + std::to_string(i)));
    ASSERT_EQ(post("/game/match_end", matchEndBody(0, scores[i], 10, 0, 4), players[i].token)
                  .value("status", -1),
              0);
  }
  const auto board = post("/rank/get_today_match_rank", "nil", players[0].token);
  ASSERT_EQ(board["list"].size(), 6u);
  for (const Player& player : players) {
    const auto own = post("/rank/get_today_match_rank", "nil", player.token)["self_rank"];
    const int place = own.value("rank", 0);
    ASSERT_GE(place, 1) << player.acct;
    ASSERT_LE(place, 6) << player.acct;
    EXPECT_EQ(board["list"][place - 1]["nick"], player.acct.substr(0, 8)) << player.acct;
  }
}

// Places are counted from score buckets of widths 1, 64, 4096, 262144 and 16777216: scores on
// both sides of each border, ties inside a bucket, and scores that rise out of their bucket
// (or do not rise at all) must still give every player its own row of the board.
TEST_F(ServerRank, PlacesHoldAcrossScoreBucketBordersAndRisingScores) {
  struct Case {
    int64_t first, second;  // second 0: one game only
  };
  const Case cases[] = {{0, 0},        {63, 0},       {64, 0},         {65, 4096},
                        {4095, 0},     {4096, 0},     {262143, 0},     {262144, 16777216},
                        {16777215, 0}, {16777216, 0}, {900000000, 0},  {64, 0},
                        {100, 262143}, {5, 5},        {16777217, 4095}};
  std::vector<Player> players;
  for (const Case& c : cases) {
    players.push_back(newPlayer("b" + std::to_string(players.size())));
    ASSERT_EQ(
        post("/game/match_end", matchEndBody(0, c.first, 10, 1000000, 4), players.back().token)
            .value("status", -1),
        0);
  }
  for (size_t i = 0; i < players.size(); ++i) {
    if (cases[i].second == 0) continue;
    ASSERT_EQ(
        post("/game/match_end", matchEndBody(0, cases[i].second, 10, 1000000, 4, "&tool_id=", 1),
             players[i].token)
            .value("status", -1),
        0);
  }
  const auto board = post("/rank/get_today_match_rank", "nil", players[0].token)["list"];
  ASSERT_EQ(board.size(), players.size());
  for (size_t i = 1; i < board.size(); ++i)
    EXPECT_GE(board[i - 1]["score"].get<int64_t>(), board[i]["score"].get<int64_t>());
  for (size_t i = 0; i < players.size(); ++i) {
    const int place = post("/game/get_today_rank", "nil", players[i].token).value("rank", 0);
    ASSERT_GE(place, 1) << players[i].acct;
    ASSERT_LE(place, static_cast<int>(players.size())) << players[i].acct;
    EXPECT_EQ(board[place - 1]["nick"], players[i].acct) << "score " << cases[i].first;
    EXPECT_EQ(board[place - 1]["score"], std::max(cases[i].first, cases[i].second));
  }
}

}  // namespace server_test

namespace server_test {

// The clock page is a test's way to reach the next day on a running server; it does not exist
// unless the settings enable it, and a vitality period later a point has come back.
TEST_F(ServerRank, TheClockMovesOnlyWhenTheSettingsAllowIt) {
  auto advance = [this](const std::string& body) {
    return client()->Post("/sim/clock/advance", body, "application/x-www-form-urlencoded");
  };
  auto off = advance("seconds=86400");
  ASSERT_TRUE(off);
  EXPECT_EQ(off->status, 404);

  startServer([](server::Settings& s) { s.simulatedClock = true; });
  const Player player = newPlayer("clocked");
  ASSERT_EQ(post("/game/match_end", matchEndBody(0, 1000, 10, 0, 4), player.token)["status"], 0);
  const int64_t before = server_->now();
  auto refused = advance("seconds=-5");
  ASSERT_TRUE(refused);
  EXPECT_EQ(nlohmann::json::parse(refused->body)["status"], 2);
  auto moved = advance("seconds=" + std::to_string(server_->settings().vitalityPeriodSeconds));
  ASSERT_TRUE(moved);
  const auto reply = nlohmann::json::parse(moved->body);
  EXPECT_EQ(reply["status"], 0);
  EXPECT_GE(reply["now"].get<int64_t>(), before + server_->settings().vitalityPeriodSeconds);
  const auto page = post("/page/tierl_rank_page", " ", player.token);
  EXPECT_EQ(subReply(page, "user_data")["vitality"], server_->settings().vitalityMax);
}

}  // namespace server_test
