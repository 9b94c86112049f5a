// The settlement screen as the game drives it: the head-addition answer starts the count and the
// match end, the match-end answer fills the screen, the reconnect dialog's retry resends, and the
// level-up and word dialogs follow each other.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Game/CGameDataManager.h"
#include "Game/DataGamingInfo.h"
#include "Public/CCButton.h"
#include "Public/CCMyLabelAtlas.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "net/NetDialogs.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "tests/support/UiInspect.h"
#include "ui/game/CCollectionsManager.h"
#include "ui/game/CGameDialogs.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/game/ScoreCount.h"

namespace {

using game_screens_test::ScreenFixture;

CGameDataManager* data() { return CGameDataManager::getInst(); }
std::string text(const char* key) { return CStringManager::getInst()->getString(key); }

// The input of one settlement. `picture` and `settlement` are fractions: 0.1 adds a tenth. The
// defaults add nothing, so the final score equals `score` unless a case asks for more.
struct Game {
  int kind = 3;
  int score = 1000;
  int rows = 20;
  int level = 1;
  float picture = 0;
  float settlement = 0;
};

class ScoreCountTest : public ::testing::Test, public ScreenFixture {
 protected:
  // The unsent result is static and outlives its screen. A copy left by one test would be sent by
  // the next one's settlement in place of its own requests, so it is emptied before and after each
  // test.
  void SetUp() override { ScoreCount::unsentResult().reset(); }
  void TearDown() override { ScoreCount::unsentResult().reset(); }

  // Plays the settlement up to the match end sent.
  ScoreCount* settle(const Game& game) {
    // The reset has to come before the score and rows are written to the same record.
    data()->getDataGamingInfo()->reset();
    data()->getDataGamingInfo()->score = game.score;
    data()->getDataGamingInfo()->rowsRemoved = game.rows;
    data()->getDataMatchGameInfo()->level = game.level;
    data()->getDataMatchGameInfo()->matchId = 77;
    TempGameResultData::forceInstance()->gameMode = game.kind;
    // The additions are in place before the answer message below, because that message makes the
    // screen count with them.
    CHeadAddData* head = CHeadAddData::forceInstance();
    head->totalAddition = game.picture;
    head->strengthFactor = game.settlement;
    auto* screen = dynamic_cast<ScoreCount*>(show(eLT_ScoreCount, 10));
    if (screen == nullptr) return nullptr;
    // Plays the part of the head-addition reply. The screen counts the score and sends the match
    // end on this message, so a test that only shows the screen gets neither.
    CLayerManager::getInst()->dispath(eLT_ScoreCount, ScoreCount::kMsgHeadAddAnswered, nullptr);
    return screen;
  }
  void answer(int id, const std::string& body) {
    const std::int32_t requestId = id;
    CNetDelegate::getInst()->handleRecv(&requestId, body);
  }
  void answerMatchEnd(int status, int range, int minimum, int best = 0, int coinsAdd = 0) {
    // The fixed figures are checked by tests further down: 900 coins as the new balance and 12 as
    // the experience shown. Level 4 is above the level 1 that most games here are settled with.
    answer(1071, "{\"status\":" + std::to_string(status) +
                     ",\"level\":4,\"coins_add\":" + std::to_string(coinsAdd) +
                     ",\"coins\":900,\"exp_add\":12,\"hishiscore\":" + std::to_string(best) +
                     ",\"range_number\":" + std::to_string(range) +
                     ",\"range_min_score\":" + std::to_string(minimum) + "}");
  }
  void fail(int message) { CLayerManager::getInst()->dispath(eLT_ScoreCount, message, nullptr); }
  // The newest match end, or an empty string if none was sent, so a comparison fails instead of
  // reading from an empty list.
  std::string lastMatchEndBody() const {
    auto sentEnds = requests(1071);
    return sentEnds.empty() ? std::string() : sentEnds.back().body;
  }
};

bool has(const std::string& body, const std::string& field) {
  // Both the body and the field are wrapped in "&", so only a whole field matches: "coin=1" is not
  // found in "coin=10", and the first and last fields are found like the others.
  return ("&" + body + "&").find("&" + field + "&") != std::string::npos;
}

TEST_F(ScoreCountTest, FinalScoreAdditionsAndCoinsInSinglePrecision) {
  struct Case {
    Game game;
    int final;
    unsigned picturePoints, levelPoints, strengthenPoints;
    int coins;
  };
  // In the first case the parts add up to 1000 + 100 + 49 + 230 = 1379, yet the final score is
  // 1380, which is 1000 × 1.15 × 1.2. The final score is therefore not the sum of the parts shown,
  // each of which is cut to a whole number on its own. Coins start at 15 rows and then depend on
  // the kind: 10, 15 or 25, and none for kind 0.
  const Case cases[] = {
      // 5 × 0.01 lies just below 0.05 in single precision: 49 level points, not 50.
      {{3, 1000, 20, 10, 0.1f, 0.2f}, 1380, 100, 49, 230, 10},
      {{3, 1000, 14, 1, 0, 0}, 1000, 0, 0, 0, 0},  // 14 rows pay nothing; level 1 adds 0
      {{3, 1000, 15, 3, 0, 0}, 1010, 0, 10, 0, 10},
      {{4, 1000, 15, 1, 0, 0}, 1000, 0, 0, 0, 15},
      {{1, 1000, 15, 1, 0, 0}, 1000, 0, 0, 0, 25},
      {{0, 1000, 40, 1, 0, 0}, 1000, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "kind " << c.game.kind << " rows " << c.game.rows << " level " << c.game.level);
    // Emptied for each case, so the body read below belongs to this settlement.
    sent.clear();
    ScoreCount* screen = settle(c.game);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getFinalScore(), c.final);
    EXPECT_EQ(screen->getPicturePoints(), c.picturePoints);
    EXPECT_EQ(screen->getLevelPoints(), c.levelPoints);
    EXPECT_EQ(screen->getStrengthenPoints(), c.strengthenPoints);
    const std::string body = lastMatchEndBody();
    EXPECT_TRUE(has(body, "mark=" + std::to_string(c.final))) << body;
    EXPECT_TRUE(has(body, "coin=" + std::to_string(c.coins))) << body;
    // The number sent is the kind plus one, except that kind 0 is sent as 1: kind 1 gives 2, kind
    // 3 gives 4, kind 4 gives 5.
    EXPECT_TRUE(has(body, "match_type=" + std::to_string(c.game.kind == 0 ? 1 : c.game.kind + 1)))
        << body;
    // Each case needs a new screen, since a screen counts and sends its result once.
    closeScreen(screen, eLT_ScoreCount);
    harness.step(0.1f);
  }
}

TEST_F(ScoreCountTest, RankingMessageByPositionAndRatio) {
  struct Case {
    int range, minimum, score;
    std::string expected;
  };
  // The percent sign is joined on after formatting, so it is never read as part of a format.
  const std::string tail = "%" + text("Tip_mc_");
  // A position from 1 to 100 decides the text, and position 0 leaves it to score × 100 / minimum,
  // held between 10 and 95. Position 101 gives no text although its ratio would be 75 %. A score
  // of 500 against 4000 is 12 %, yet it gets a text of its own, while 1 % with a score of 1000
  // gets the ratio text, so the ratio alone does not choose.
  const Case cases[] = {
      {2, 0, 3000, strFormat(text("Tip_mc2").c_str(), 2)},
      {15, 0, 3000, text("Tip_mc5")},
      {100, 0, 3000, text("Tip_mc6")},
      {101, 4000, 3000, ""},                                           // past 100: no message
      {0, 4000, 5000, strFormat(text("Tip_mc7").c_str(), 95) + tail},  // 125 % clamps to 95
      {0, 4000, 500, text("Tip_nhsxs")},
      {0, 0, 5000, ""},  // no positive minimum: no ratio, no division
      {0, 100000, 1000, strFormat(text("Tip_mc10").c_str(), 10) + tail},  // 1 % clamps to 10
      // 50,000,000 × 100 wraps in 32 bits (it would read 11 %); the ratio is 83 %.
      {0, 60000000, 50000000, strFormat(text("Tip_mc8").c_str(), 83) + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "range " << c.range << " min " << c.minimum << " score " << c.score);
    // Level 1 and no additions keep the final score equal to the case's score, so the ratios can
    // be worked out from the table.
    ScoreCount* screen = settle({3, c.score, 20, 1, 0, 0});
    ASSERT_NE(screen, nullptr);
    answerMatchEnd(0, c.range, c.minimum);
    EXPECT_EQ(screen->getTipsText(), c.expected);
    // An empty text must leave no label at all, not an empty one.
    EXPECT_EQ(screen->getChildByTag(ScoreCount::kTipsTag) != nullptr, !c.expected.empty());
    closeScreen(screen, eLT_ScoreCount);
    harness.step(0.1f);
  }
}

TEST_F(ScoreCountTest, DigitsRollToTheFinalScoreAndANewBestIsKept) {
  ScoreCount* screen = settle({3, 12345678, 20, 1, 0, 0});
  ASSERT_NE(screen, nullptr);
  answerMatchEnd(0, 0, 0, 5000);
  // Long enough for the digits to finish rolling; before that the labels may show other figures.
  harness.stepFor(3);
  // Seven labels share the score. The first holds all the millions, so 12345678 puts "12" there,
  // and the one six tags later holds the units, "8".
  auto* millions = dynamic_cast<CCMyLabelAtlas*>(screen->getChildByTag(ScoreCount::kDigitTag));
  ASSERT_NE(millions, nullptr);
  EXPECT_EQ(testing_support::labelText(millions), "12");
  auto* units = dynamic_cast<CCMyLabelAtlas*>(screen->getChildByTag(ScoreCount::kDigitTag + 6));
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(testing_support::labelText(units), "8");
  EXPECT_TRUE(screen->isNewBest());
  // The record keeps the score just made, not the 5000 that the reply still names as the best.
  EXPECT_EQ(CSingleMatchResultInfo::instance()->hisHiScoreShown, 12345678);
  EXPECT_EQ(data()->getDataMatchGameInfo()->coins, 900);
  EXPECT_NE(screen->getChildByTag(ScoreCount::kBestPopupTag), nullptr);
}

TEST_F(ScoreCountTest, ARefusedResultShowsNoFigures) {
  ScoreCount* screen = settle({3, 3000, 20, 1, 0, 0});
  ASSERT_NE(screen, nullptr);
  // The reply carries a best of 0, which 3000 would beat, so the status has to be looked at before
  // the figures.
  answerMatchEnd(5, 0, 0);
  EXPECT_EQ(screen->getChildByTag(ScoreCount::kDigitTag), nullptr);
  EXPECT_FALSE(screen->isNewBest());
}

TEST_F(ScoreCountTest, OneResendAtATimeWithTheSameValuesAndNoneAfterTheAnswer) {
  // Level 5 and a picture addition make the final score differ from the raw one, so a resend that
  // counted again on top of it would change the body.
  ScoreCount* screen = settle({3, 2500, 20, 5, 0.1f, 0});
  ASSERT_NE(screen, nullptr);
  // A late answer to a resent head-addition request counts nothing twice.
  CLayerManager::getInst()->dispath(eLT_ScoreCount, ScoreCount::kMsgHeadAddAnswered, nullptr);
  ASSERT_EQ(requests(1071).size(), 1u);
  const std::string first = lastMatchEndBody();
  fail(ScoreCount::kMsgMatchEndFailed);
  CReConnectLayer* dialog = CReConnectLayer::current();
  ASSERT_NE(dialog, nullptr);
  // The dialog serves more than one request, and its retry kind tells which of them to send again.
  EXPECT_EQ(dialog->getRetryKind(), CReConnectLayer::kRetryMatchEnd);
  harness.tap(testing_support::worldPosition(dialog->getButton(CReConnectLayer::kRetryTag)));
  harness.tap(testing_support::worldPosition(dialog->getButton(CReConnectLayer::kRetryTag)));
  ASSERT_EQ(requests(1071).size(), 2u) << "the second press waits for the first resend";
  EXPECT_EQ(lastMatchEndBody(), first);
  answerMatchEnd(0, 3, 0);
  EXPECT_EQ(CReConnectLayer::current(), nullptr);
  // Calls the retry directly, since the answer has closed the dialog and left no button to press.
  screen->reConnect(ScoreCount::kMsgMatchEndFailed);
  EXPECT_EQ(requests(1071).size(), 2u) << "the result reached the server once";
  EXPECT_EQ(screen->getTimes(), 2);
}

TEST_F(ScoreCountTest, AResultThatNeverArrivedIsSentByTheNextSettlement) {
  ScoreCount* screen = settle({0, 4200, 20, 1, 0, 0});
  ASSERT_NE(screen, nullptr);
  const std::string unsent = lastMatchEndBody();
  fail(ScoreCount::kMsgMatchEndFailed);
  CReConnectLayer::freeInstance();  // the player closes the dialog
  // The send has failed by now, so leaving the screen is what has to keep the result for later.
  ASSERT_TRUE(tapItem(eLT_ScoreCount, ScoreCount::kOkTag));
  harness.step(0.1f);
  EXPECT_EQ(requests(1072).size(), 1u) << "kind 0 asks for the match result";
  ASSERT_TRUE(ScoreCount::unsentResult().has_value());
  closeScreen(screen, eLT_ScoreCount);
  harness.step(0.1f);

  sent.clear();
  // The new score makes a freshly built match end differ from the lost one, so equal bodies prove
  // that the old one was sent.
  data()->getDataGamingInfo()->score = 10;
  // Shown without settle(), which would also play the head-addition answer. Here the requests made
  // by the opening itself are what counts.
  ASSERT_NE(show(eLT_ScoreCount, 10), nullptr);
  ASSERT_EQ(requests(1071).size(), 1u);
  EXPECT_EQ(lastMatchEndBody(), unsent);
  EXPECT_TRUE(requests(1052).empty()) << "its own requests wait for the earlier result";
  // The answer to the earlier result does two things: it drops the kept copy and releases the
  // screen's own head-addition request.
  answerMatchEnd(0, 0, 0);
  EXPECT_FALSE(ScoreCount::unsentResult().has_value());
  EXPECT_EQ(requests(1052).size(), 1u);
}

TEST_F(ScoreCountTest, LeavingWhileTheResultIsOnItsWayKeepsNoCopyToSendAgain) {
  ScoreCount* screen = settle({0, 4200, 20, 1, 0, 0});
  ASSERT_NE(screen, nullptr);
  // Still pending, not failed, is the difference from the test above. A copy kept now would send
  // again a result that the server may already have.
  ASSERT_TRUE(screen->isMatchEndPending());
  ASSERT_TRUE(tapItem(eLT_ScoreCount, ScoreCount::kOkTag));
  EXPECT_FALSE(ScoreCount::unsentResult().has_value());
}

TEST_F(ScoreCountTest, LevelUpThenTheWordRewardAndThePhraseAdvancesOnce) {
  CCollectionsManager* words = CCollectionsManager::getInst();
  words->setStringIndex(0);
  // Gains each character of the first phrase, so the match end reports the full count and the word
  // reward becomes due.
  for (int i = 0; i < words->getFontCount(); ++i) words->gainFont(i);
  ASSERT_TRUE(words->isAllCollected());
  ScoreCount* screen = settle({3, 3000, 20, 1, 0, 0});
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(has(lastMatchEndBody(), "character_num=" + std::to_string(words->getFontCount())));
  answerMatchEnd(0, 0, 0, 0, 50);
  harness.step(0.1f);
  ASSERT_NE(layer(eLT_LevelUp), nullptr);
  // The screen stays locked through both dialogs and is freed after the second.
  EXPECT_FALSE(screen->isControllable());
  ASSERT_TRUE(tapItem(eLT_LevelUp, CUI02_11::kLevelOkTag));
  harness.step(0.1f);
  // Both dialogs use the same layer id, so a layer being present does not tell them apart; the tap
  // on the words button below does.
  ASSERT_NE(layer(eLT_LevelUp), nullptr) << "the word reward follows the level-up";
  EXPECT_FALSE(screen->isControllable());
  ASSERT_TRUE(tapItem(eLT_LevelUp, CUI02_11::kWordsOkTag));
  harness.step(0.1f);
  EXPECT_TRUE(screen->isControllable());
  // Claiming moves on to the next phrase and clears the characters gained, so the new phrase
  // starts empty.
  EXPECT_EQ(words->getStringIndex(), 1);
  EXPECT_EQ(words->getFontTag(), 0u);
  // A second close message must not move the phrase on again.
  CLayerManager::getInst()->dispath(eLT_ScoreCount, ScoreCount::kMsgWordsDoneClosed, nullptr);
  EXPECT_EQ(words->getStringIndex(), 1) << "claimed once";
}

TEST_F(ScoreCountTest, RewardOrderReachedAtItsTargetAndNeverANewBest) {
  CRewardOrderData* orders = CRewardOrderData::forceInstance();
  orders->list.push_back({31, "target", 0, 3000, 40, 0});
  // Points at the order just added. settle() calls forceInstance() again and writes only the kind,
  // so this index has to survive that.
  TempGameResultData::forceInstance()->rewardOrderIndex = 0;
  ScoreCount* screen = settle({2, 3000, 20, 1, 0, 0});
  ASSERT_NE(screen, nullptr);
  const std::string body = lastMatchEndBody();
  EXPECT_TRUE(has(body, "match_type=3") && has(body, "att_id=31") && has(body, "exp_add=40"))
      << body;
  answerMatchEnd(0, 0, 0, 100);
  // 3000 is above the reply's best of 100, so the kind alone keeps it from counting as a new best.
  EXPECT_FALSE(screen->isNewBest());
  // The experience shown is the 12 that the server granted, not the 40 sent in the request.
  EXPECT_EQ(screen->getExpShown(), 12);
  // The score equals the target of 3000 exactly, and that already counts as reached.
  EXPECT_EQ(testing_support::spriteShows(screen->getChildByTag(ScoreCount::kOutcomeTag)),
            "scoreCount_tzcg.png");
}

TEST(ScoreCountShare, TheServerMessageIsNeverAFormat) {
  struct Case {
    const char* message;
    const char* expected;
  };
  // Just the first %d is replaced, and everything else stays as text. Handed to a printf-style
  // call, the second message would read arguments that do not exist.
  const Case cases[] = {
      {"I dug %d points!", "I dug 1380 points!"},
      {"%s%n %d %d", "%s%n 1380 %d"},
      {"no number", "no number"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScoreCount::shareText(c.message, 1380), c.expected);
}

}  // namespace
