// Tests of what a modified client may claim in a match end: more glyphs than a phrase holds,
// more rows than the time since its previous game allows, and the same game sent again in
// another spelling. Each is refused or counted once.
#include "tests/server/ServerFixture.h"

namespace server_test {

using ServerTrust = ServerFixture;

TEST_F(ServerTrust, ARoundNeverCollectsMoreGlyphsThanAPhraseHolds) {
  const Player creator = newPlayer("creator", "Cree");
  newPlayer("invitee", "Vitt");
  const int64_t maxFont = server_->settings().gameConfig.value("max_font", 8);
  ASSERT_LT(maxFont, 32);
  struct Case {
    int64_t glyphs;
    int64_t mask;
    int64_t paid;
    int64_t phrase;  // the phrase being collected afterwards
  } cases[] = {
      // The whole 32-glyph phrase in one round of 320 rows was paid 960: not believed.
      {32, 0xFFFFFFFFLL, 0, 0},
      // A phrase of max_font glyphs, all of them in that round: the most one game may bring.
      {maxFont, (1LL << maxFont) - 1, 30 * maxFont, 1},
  };
  for (const Case& c : cases) {
    server_->advanceClock(3600);  // time enough for 320 rows
    const int64_t before = coins(creator);
    auto create = post("/game/match_create", "acct=&nick=Vitt&level=1&map_id=1", creator.token);
    ASSERT_EQ(create["status"], 0) << create.dump();
    const int64_t match = create["match_id"];
    auto reply = post("/game/match_end",
                      matchEndBody(match, 1000, 320, 0, 1, "&tool_id=", 0, c.glyphs, "",
                                   "&character_id=0&character_show=" + std::to_string(c.mask)),
                      creator.token);
    ASSERT_EQ(reply["status"], 0) << reply.dump();
    EXPECT_EQ(coins(creator) - before, c.paid) << c.glyphs << " glyphs";
    const auto word = post("/user/get_user_character", "nil", creator.token);
    EXPECT_EQ(word["character_id"], c.phrase) << c.glyphs << " glyphs";
    EXPECT_EQ(word["character_show"], 0) << c.glyphs << " glyphs";
  }
}

TEST_F(ServerTrust, RowsAreBoundedByTheTimeSinceThePreviousGameAndTheScoreByTheRows) {
  const Player player = newPlayer("sprinter");
  const auto& s = server_->settings();
  const auto rowsAfter = [&](int64_t seconds) {
    return static_cast<int64_t>((seconds + s.gameGraceSeconds) * s.fastestRowsPerSecond);
  };
  // Right after the login: the grace's rows and no more (the real clock may tick meanwhile, so
  // the refused claim is half a minute's rows beyond).
  EXPECT_EQ(post("/game/match_end", matchEndBody(0, 1000000000, 1000000, 0, 4), player.token)
                .value("status", -1),
            14);
  EXPECT_EQ(post("/game/match_end", matchEndBody(0, 5000, rowsAfter(30), 0, 4), player.token)
                .value("status", -1),
            14);
  EXPECT_EQ(post("/game/match_end", matchEndBody(0, 5000, rowsAfter(0), 0, 4), player.token)
                .value("status", -1),
            0);
  // Ten minutes later, ten minutes' rows; the score stays bounded by them.
  server_->advanceClock(600);
  EXPECT_EQ(post("/game/match_end", matchEndBody(0, 1000000000, rowsAfter(600), 0, 4), player.token)
                .value("status", -1),
            14);
  EXPECT_EQ(post("/game/match_end", matchEndBody(0, 6000, rowsAfter(600), 0, 4), player.token)
                .value("status", -1),
            0);
  EXPECT_EQ(post("/rank/get_today_match_rank", "nil", player.token)["self_rank"]["score"], 6000);
}

TEST_F(ServerTrust, ARankEndSentAgainInAnotherSpellingCountsOnce) {
  const Player player = newPlayer("repeater");
  const std::string body = matchEndBody(0, 1234, 10, 0, 4);
  auto first = post("/game/match_end", body, player.token);
  ASSERT_EQ(first["status"], 0) << first.dump();
  const int64_t vitality = scalar("SELECT vitality FROM accounts WHERE acct = 'repeater'");
  std::string padded = body;
  padded.replace(padded.find("mark=1234"), 9, "mark=0001234");
  std::string otherTool = body;
  otherTool.replace(otherTool.find("&tool_id="), 9, "&tool_id=1004");
  for (const std::string& again : {body, padded, otherTool}) {
    auto reply = post("/game/match_end", again, player.token);
    EXPECT_EQ(reply, first) << again;
  }
  EXPECT_EQ(scalar("SELECT vitality FROM accounts WHERE acct = 'repeater'"), vitality);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM match_end_replies"), 1);
}

}  // namespace server_test
