// The match screen as the result reply opens it: each round's scores placed by the server's
// round, whose turn it is, the verdict by the server's winner code, abandoned matches, results
// out of range or twice, and the start button by where the screen was reached from.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Public/CPromptBoxLayer.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/MatchRecords.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "tests/support/UiInspect.h"
#include "ui/online/CUI01_06.h"

namespace {

using game_screens_test::ScreenFixture;
using testing_support::labelText;
using testing_support::spriteShows;

// Drives the match screen from end to end. A table row becomes the shared TempGameResultData
// context plus a JSON reply for id 1072; the reply goes through CNetDelegate, and the screen it
// opens is read back by tag as label texts and picture names. The context is filled and the lobby
// shown before the reply is delivered, because the screen combines both sources. The context, the
// account and the prompt box outlive a single open, so the looping tests close the screen and drop
// the prompts between rows.
std::string text(const char* key) { return CStringManager::getInst()->getString(key); }

struct Result {
  int round;
  bool mine;
  int score;  // −1: hidden by the server
};

// The tables fill this by position, and members left out at the end keep their defaults. For
// example {0, 1, 0, 0, -1, 9} is a match the player created, in round 1 and state 0, with no
// winner code anywhere and reply status 9.
struct Match {
  int listType = 0;  // 0 the player created it, 1 invited
  int round = 1;
  int state = 0;
  int listWinner = 0;    // the lobby entry's code
  int replyWinner = -1;  // the result reply's code; −1 none in the reply
  int status = 0;
  int source = 0;
};

class MatchRoundsTest : public ::testing::Test, public ScreenFixture {
 protected:
  // The nick has to equal the "me" that open() writes into the reply: nothing else in a result
  // entry tells the player's score from the rival's.
  void SetUp() override {
    CAccountData* account = CAccountData::forceInstance();
    account->nick = "me";
    account->picId = 1001;
  }
  // The context as the lobby fills it, then the result reply as the server sends it.
  CUI01_06* open(const Match& m, const std::vector<Result>& results) {
    TempGameResultData* match = TempGameResultData::forceInstance();
    match->source = m.source;
    match->opponentNick = "rival";
    match->opponentPicId = 1001;
    // The same id stands in each result of the reply built below, so change both together.
    match->matchId = 5;
    match->round = m.round;
    match->matchState = m.state;
    match->listType = m.listType;
    match->winnerCode = m.listWinner;
    CLayerManager::getInst()->showUI(eLT_MatchLobby, true);
    std::string list;
    for (const Result& r : results) {
      // The comma comes before each entry but the first, so an empty result list gives a valid
      // empty array.
      if (!list.empty()) list += ",";
      list += strFormat(R"({"type":0,"match_result":{"match_id":5,"round":%d,"nick":"%s")", r.round,
                        r.mine ? "me" : "rival");
      // A hidden score is sent as a missing key, not as −1. The entry {1, false, -1} carries only
      // its round and nick, and its cell is then expected to show the BAOMI text.
      if (r.score >= 0) list += strFormat(R"(,"score":%d)", r.score);
      list += "}}";
    }
    std::string body = "{\"status\":" + std::to_string(m.status);
    // Leaving the key out is what makes the screen fall back on the winner code of the lobby
    // entry.
    if (m.replyWinner >= 0) body += ",\"winner\":" + std::to_string(m.replyWinner);
    body += ",\"match_result_detail\":[" + list + "]}";
    const std::int32_t id = 1072;
    CNetDelegate::getInst()->handleRecv(&id, body);
    harness.stepFor(0.1f);
    auto* screen = dynamic_cast<CUI01_06*>(layer(eLT_MatchRounds));
    // An absent layer, one of another type and a hidden one all come back as null, so the callers'
    // single null check covers each way of not opening.
    return screen != nullptr && screen->isVisible() ? screen : nullptr;
  }
  // Column 0 is the player's side and column 1 the rival's, whoever created the match. Rows 1 to 3
  // are rounds and row 4 is the total.
  static std::string cellOf(CUI01_06* screen, int round, int column) {
    return labelText(screen->getChildByTag(CUI01_06::kRoundsTag)
                         ->getChildByTag(CUI01_06::rowTag(round, column)));
  }
  // An empty string means that no verdict picture is shown.
  static std::string verdict(CUI01_06* screen) {
    return spriteShows(screen->getChildByTag(CUI01_06::kVerdictTag));
  }
  // Prompts are freed as well as the screen, so a message from one row cannot be read as the
  // result of the next.
  void close() {
    CLayerManager::getInst()->showUI(eLT_MatchRounds, false);
    harness.stepFor(0.1f);
    CPromptBoxLayer::freeInstance();
  }
};

// With both results of round 1 in, only the list type decides who moves first in round 2: type 0
// puts the turn text in the left cell, type 1 puts the waiting text in the right one. Once one
// side has played, the turn text goes to the side still missing.
TEST_F(MatchRoundsTest, RoundsAndWhoseTurn) {
  const std::string turn = text("LUNDAONL"), theirs = text("LUNDAODF");
  const struct {
    const char* name;
    Match match;
    std::vector<Result> results;
    // Round 1 left and right, round 2 left and right.
    std::string r1l, r1r, r2l, r2r;
  } cases[] = {
      {"new match, nothing played", {0, 1, 0, 0, -1, 9}, {}, turn, "", "", ""},
      {"my round 1 in, theirs to come", {0, 1, 1}, {{1, true, 700}}, "700", theirs, "", ""},
      {"their round 1 in, mine to come", {1, 1, 1}, {{1, false, -1}}, turn, text("BAOMI"), "", ""},
      {"round 1 done, creator to move",
       {0, 2, 2},
       {{1, true, 700}, {1, false, 300}},
       "700",
       "300",
       turn,
       ""},
      {"round 1 done, the invitee waits",
       {1, 2, 2},
       {{1, true, 700}, {1, false, 300}},
       "700",
       "300",
       "",
       theirs},
      {"round 2 theirs in",
       {0, 2, 1},
       {{1, true, 1}, {1, false, 2}, {2, false, -1}},
       "1",
       "2",
       turn,
       text("BAOMI")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CUI01_06* screen = open(c.match, c.results);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cellOf(screen, 1, 0), c.r1l);
    EXPECT_EQ(cellOf(screen, 1, 1), c.r1r);
    EXPECT_EQ(cellOf(screen, 2, 0), c.r2l);
    EXPECT_EQ(cellOf(screen, 2, 1), c.r2r);
    EXPECT_EQ(verdict(screen), "");
    close();
  }
}

// Which code means a win depends on the list type: code 3 is a win for the invitee (type 1) and a
// loss for the creator (type 0), while code 1 is a win for the creator.
TEST_F(MatchRoundsTest, TheVerdictIsTheServersCodeNotTheScreensSum) {
  const std::vector<Result> equal = {{1, true, 100},  {1, false, 100}, {2, true, 200},
                                     {2, false, 200}, {3, true, 300},  {3, false, 300}};
  const std::vector<Result> higher = {{1, true, 900},  {1, false, 100}, {2, true, 900},
                                      {2, false, 100}, {3, true, 900},  {3, false, 100}};
  const struct {
    const char* name;
    Match match;
    // A reference, not a copy: the loop compares addresses to find out which of the two lists a
    // row uses.
    const std::vector<Result>& results;
    const char* shown;
  } cases[] = {
      {"equal totals, invitee", {1, 4, 4, 0, 3}, equal, "game_score_winner.png"},
      {"equal totals, creator", {0, 4, 4, 0, 3}, equal, "game_score_loser.png"},
      // The server may rule against the sum (its rule is the one that counts).
      {"higher total, server names the other", {0, 4, 4, 0, 3}, higher, "game_score_loser.png"},
      {"the reply's code over the older list code",
       {0, 4, 4, 3, 1},
       higher,
       "game_score_winner.png"},
      {"the list's code when the reply has none",
       {1, 4, 4, 3, -1},
       higher,
       "game_score_winner.png"},
      {"no code: no verdict", {0, 4, 4, 0, -1}, higher, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CUI01_06* screen = open(c.match, c.results);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(verdict(screen), c.shown);
    // The player's own scores add up to 100 + 200 + 300 = 600 in the equal list and 3 × 900 = 2700
    // in the higher one.
    const int mine = &c.results == &equal ? 600 : 2700;
    // The total row keeps the real sum even where the verdict goes against it.
    EXPECT_EQ(cellOf(screen, 4, 0), std::to_string(mine));
    close();
  }
}

TEST_F(MatchRoundsTest, ResultsOutOfRangeOrTwiceAreDroppedNeverPlaced) {
  CUI01_06* screen = open(
      {0, 1, 1},
      {{0, true, 5}, {4, false, 6}, {-3, true, 7}, {1, true, 700}, {1, true, 999}, {99, false, 8}});
  ASSERT_NE(screen, nullptr);
  // Rounds 0, 4, −3 and 99 lie outside 1 to 3, and the second result for the player's round 1 is a
  // duplicate: five dropped in all. The first one received stays, so the cell reads 700 and not
  // 999.
  EXPECT_EQ(screen->getRounds().dropped, 5);
  EXPECT_EQ(cellOf(screen, 1, 0), "700");
  EXPECT_EQ(cellOf(screen, 1, 1), text("LUNDAODF"));
  close();
  // Nothing placeable is as good as no results: a running match says its data is wrong.
  screen = open({0, 2, 2}, {{7, true, 5}});
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(cellOf(screen, 1, 0), "");
  ASSERT_NE(CPromptBoxLayer::current(), nullptr);
  EXPECT_EQ(labelText(CPromptBoxLayer::current()->entries().back().label), text("TIPS_SHUJYC"));
  close();
}

// These rows have state 4 while the round is still 1, unlike the finished matches above, which
// stand at round 4. With no results the left cell tells who won: code 2 is a win for the creator
// and a loss for the invitee. Otherwise the FQBS text marks the side that did not play. A rival's
// score stays covered by BAOMI even though the reply contains it.
TEST_F(MatchRoundsTest, AnAbandonedMatch) {
  const struct {
    const char* name;
    Match match;
    std::vector<Result> results;
    std::string r1l, r1r;
  } cases[] = {
      {"given up before anyone played, creator won", {0, 1, 4, 2, -1, 9}, {}, text("NIYINGL"), ""},
      {"given up before anyone played, invitee lost", {1, 1, 4, 2, -1, 9}, {}, text("NISHUL"), ""},
      {"given up after my round", {0, 1, 4, 4}, {{1, true, 50}}, "50", text("FQBS")},
      {"given up after theirs", {0, 1, 4, 2}, {{1, false, 50}}, text("FQBS"), text("BAOMI")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CUI01_06* screen = open(c.match, c.results);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isAbandoned());
    EXPECT_EQ(cellOf(screen, 1, 0), c.r1l);
    EXPECT_EQ(cellOf(screen, 1, 1), c.r1r);
    close();
  }
}

TEST_F(MatchRoundsTest, StartOpensToolsOnlyWhenTheRoundIsMine) {
  Match mine;
  mine.source = 0;
  ASSERT_NE(open(mine, {{1, false, -1}}), nullptr);
  // Set to something other than 0 so that the check after the tap proves the start button wrote
  // the mode.
  TempGameResultData::instance()->gameMode = 3;
  ASSERT_TRUE(tapItem(eLT_MatchRounds, CUI01_06::kStartTag));
  harness.stepFor(0.1f);
  EXPECT_EQ(TempGameResultData::instance()->gameMode, 0);
  ASSERT_NE(layer(eLT_Tools), nullptr);
  EXPECT_TRUE(layer(eLT_Tools)->isVisible());
  CLayerManager::getInst()->showUI(eLT_Tools, false);

  // For a finished match reached with source 2 the same button leads back to the lobby, and the
  // match screen is removed, not just hidden.
  Match ended;
  ended.source = 2;
  ended.round = 4;
  ended.state = 4;
  ASSERT_NE(open(ended, {{1, true, 1}}), nullptr);
  ASSERT_TRUE(tapItem(eLT_MatchRounds, CUI01_06::kStartTag));
  harness.stepFor(0.1f);
  EXPECT_TRUE(layer(eLT_MatchLobby)->isVisible());
  EXPECT_EQ(layer(eLT_MatchRounds), nullptr);
}

}  // namespace
