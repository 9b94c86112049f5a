// Tests of mission progress, notices and feedback to the operators.
#include "tests/server/ServerFixture.h"

namespace server_test {

using ServerBoards = ServerFixture;

// Replays each mission rule through the real path and then reads the stored list back, so both the
// answers and what they left behind are checked. The lambda returns only the status, with score
// and time held fixed, so level and stars are the only inputs that vary.
TEST_F(ServerBoards, MissionsOpenInOrderAndKeepTheirBestStars) {
  const Player player = newPlayer("miner");
  const auto pass = [&](int level, int star) {
    return post("/user/set_pass_level",
                "pass_level=" + std::to_string(level) +
                    "&level_score=1000&star=" + std::to_string(star) + "&game_time=90",
                player.token)["status"];
  };
  EXPECT_EQ(pass(2, 3), 6);  // mission 1 is not passed yet
  EXPECT_EQ(pass(1, 2), 0);
  // A replay with fewer stars is accepted, yet mission 1 still shows 2 stars when read back below.
  EXPECT_EQ(pass(1, 1), 0);
  EXPECT_EQ(pass(2, 3), 0);
  EXPECT_EQ(pass(32, 3), 2);
  EXPECT_EQ(pass(3, 4), 2);
  auto levels = post("/user/get_pass_level", " ", player.token)["leveldata"];
  // The refused posts for missions 32 and 3 left no entry. The size is asserted because the next
  // lines index the list.
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0]["pass_level"], 1);
  EXPECT_EQ(levels[0]["star"], 2);
  EXPECT_EQ(levels[1]["star"], 3);
}

TEST_F(ServerBoards, NoticeCarriesVersionAndLines) {
  const Player player = newPlayer("reader");
  auto notices = post("/game/query_notice", " ", player.token);
  ASSERT_FALSE(notices["data"].empty());
  const auto& first = notices["data"][0];
  ASSERT_TRUE(first.is_array());
  ASSERT_EQ(first.size(), 4u);
  EXPECT_TRUE(first[3].is_number());  // the notice version the client compares
  EXPECT_NE(first[2].get<std::string>().find('|'), std::string::npos);
}

TEST_F(ServerBoards, FeedbackIsStoredWithinLengthAndRateLimits) {
  const Player player = newPlayer("critic");
  EXPECT_EQ(post("/mail/mail_to_gm", "content=", player.token)["status"], 2);
  EXPECT_EQ(post("/mail/mail_to_gm", "content=" + std::string(129, 'x'), player.token)["status"],
            2);  // longer than the client's box
  EXPECT_EQ(post("/mail/mail_to_gm", "content=S h i t game", player.token)["status"], 42);
  EXPECT_EQ(post("/mail/mail_to_gm", "content=More levels please", player.token)["status"], 0);
  // The three refused messages did not start the waiting time, since the one after them was
  // accepted. Only that stored message makes this one too early.
  EXPECT_EQ(post("/mail/mail_to_gm", "content=And faster", player.token)["status"], 8);
  // The server's own clock is moved, so the test passes the interval without sleeping.
  server_->advanceClock(server_->settings().feedbackMinIntervalSeconds);
  EXPECT_EQ(post("/mail/mail_to_gm", "content=And faster", player.token)["status"], 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM feedback WHERE acct_id = ?", player.id), 2);
}

}  // namespace server_test
