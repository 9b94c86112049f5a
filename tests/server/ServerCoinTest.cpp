// Tests of coins spent by transcode: the server's own prices, refusals that change nothing, and
// the ledger behind every balance.
#include "tests/server/ServerFixture.h"

namespace server_test {

using ServerCoins = ServerFixture;

TEST_F(ServerCoins, RollPricesFollowTheServersOwnCount) {
  const Player player = newPlayer("roller");
  // The first roll of a game costs 100, then 50, 55, 60 ...
  EXPECT_EQ(post("/game/paycoin", "transcode=1001&coins=50", player.token)["status"], 11);
  auto first = post("/game/paycoin", "transcode=1001&coins=100", player.token);
  EXPECT_EQ(first["status"], 0);
  EXPECT_EQ(first["coin"], server_->settings().startingCoins - 100);
  // The price that was right a moment ago is now refused, because the paid roll has moved the
  // count on to the 50 step.
  EXPECT_EQ(post("/game/paycoin", "transcode=1001&coins=100", player.token)["status"], 11);
  EXPECT_EQ(post("/game/paycoin", "transcode=1001&coins=50", player.token)["status"], 0);
  // 205 is 100 + 50 + 55, the three paid rolls. The two refused ones cost nothing.
  EXPECT_EQ(post("/game/paycoin", "transcode=1001&coins=55", player.token)["coin"],
            server_->settings().startingCoins - 205);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE reason = 'strengthen roll'"), 3);
}

TEST_F(ServerCoins, RelivesAndToolsAreChargedOnlyAtTheServersPrices) {
  // Replaces the server that SetUp started, so it has to come before newPlayer. The accepted
  // payments here add up to 680.
  startServer([](server::Settings& s) { s.startingCoins = 2000; });
  const Player player = newPlayer("relive");
  struct Case {
    const char* body;
    int status;
  } cases[] = {
      {"transcode=1002&coins=149", 11},  {"transcode=1002&coins=150", 0},
      {"transcode=1002&coins=250", 0},   {"transcode=1002&coins=100", 0},  // mission time
      {"transcode=1004&coins=49", 11},   {"transcode=1004&coins=0", 11},
      {"transcode=1004&coins=50", 0},     // tool 1
      {"transcode=1004&coins=130", 11},   // tools 1 and 2, but 2 opens at mission 3
      {"transcode=1004&coins=1000", 11},  // more than any three tools cost
  };
  int64_t spent = 0;
  for (const Case& c : cases) {
    auto reply = post("/game/paycoin", c.body, player.token);
    EXPECT_EQ(reply["status"], c.status) << c.body;
    // Takes the amount from the body itself, skipping the six characters of "coins=". Only
    // accepted rows count: 150 + 250 + 100 + 50 = 550, which leaves 1450 of the 2000.
    if (c.status == 0)
      spent += std::stoi(std::string(c.body).substr(std::string(c.body).find("coins=") + 6));
  }
  EXPECT_EQ(coins(player), server_->settings().startingCoins - spent);
  // Missions open one after another, so all three are passed in order. The payment of 130 refused
  // in the table is then accepted, leaving 1320.
  for (int mission = 1; mission <= 3; ++mission)
    post("/user/set_pass_level",
         "pass_level=" + std::to_string(mission) + "&level_score=900&star=1&game_time=60",
         player.token);
  EXPECT_EQ(post("/game/paycoin", "transcode=1004&coins=130", player.token)["status"], 0);
  EXPECT_EQ(coins(player), server_->settings().startingCoins - spent - 130);
}

TEST_F(ServerCoins, DebitBelowZeroIsRefusedAndLeavesBalance) {
  // Enough for the first roll at 100 but not for the second at 50, since only 20 coins remain.
  startServer([](server::Settings& s) { s.startingCoins = 120; });
  const Player player = newPlayer("poor");
  EXPECT_EQ(post("/game/paycoin", "transcode=1001&coins=100", player.token)["status"], 0);
  // The price is right this time, so the answer is 4 for too few coins, not the 11 of a wrong
  // price.
  EXPECT_EQ(post("/game/paycoin", "transcode=1001&coins=50", player.token)["status"], 4);
  EXPECT_EQ(coins(player), 20);
  // The refused roll wrote no row: the two are the starting coins and the one paid roll.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE acct_id = ?", player.id), 2);
}

TEST_F(ServerCoins, PriceQueryNamesTheNextPrices) {
  const Player player = newPlayer("query");
  auto reply = post("/game/querypays", " ", player.token);
  ASSERT_EQ(reply["status"], 0);
  EXPECT_EQ(reply["trans_detail"][0]["trans_code"], 1001);
  // This player has not rolled yet, so the price named is that of the first roll.
  EXPECT_EQ(reply["trans_detail"][0]["pays"], 100);
}

TEST_F(ServerCoins, FirstPlayCoinsAreGrantedOnce) {
  const Player player = newPlayer("firsty");
  EXPECT_EQ(post("/game/get_first_play", "nil", player.token)["first_play"], 1);
  EXPECT_EQ(post("/user/set_first_play", "nil", player.token)["status"], 0);
  // The second request is refused, and the balance below contains the grant only once.
  EXPECT_EQ(post("/user/set_first_play", "nil", player.token)["status"], 7);
  EXPECT_EQ(post("/game/get_first_play", "nil", player.token)["first_play"], 0);
  EXPECT_EQ(coins(player), server_->settings().startingCoins + server_->settings().firstPlayCoins);
}

}  // namespace server_test
