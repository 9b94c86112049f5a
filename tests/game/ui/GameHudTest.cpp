// The heads-up displays as a player sees them: the start countdown hands play to the board, the
// clock runs and stops under the pause menu, the board's events become points and hearts, the
// row bonuses pay every multiple a scroll jumps over, and the end bonus is counted up before the
// next screen opens.
#include <gtest/gtest.h>

#include <cstring>

#include "Game/CGameDataManager.h"
#include "Game/CNodeView.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataMatchGameRecover.h"
#include "Game/DataStrengthen.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "engine/ui/LabelAtlas.h"
#include "net/AccountRecords.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"
#include "net/MatchRecords.h"
#include "tables/LogicTableMgr.h"
#include "tests/game/ui/GameScreensTestSupport.h"
#include "tests/support/UiInspect.h"
#include "ui/game/CGameDialogs.h"
#include "ui/game/CGameHud.h"

namespace {

using game_screens_test::ScreenFixture;
using testing_support::labelText;

DataGamingInfo* game() { return CGameDataManager::getInst()->getDataGamingInfo(); }

// ScreenFixture boots the engine in its constructor, so screens, tables and managers are ready
// before SetUp runs. The round, the strengthenings and the account picture sit in singletons that
// outlast a test, which is why each test starts by putting them back to a known state.
class GameHudTest : public ::testing::Test, public ScreenFixture {
 protected:
  void SetUp() override {
    game()->reset();
    CGameDataManager::getInst()->getDataStrengthen()->reset();
    CAccountData::instance()->picId = 1;  // a picture that adds nothing
    // The match tests overwrite this mode before they show their display, so a test has to set the
    // mode first and call show afterwards.
    CGameDataManager::getInst()->getDataGameStartInfo()->startMode = eSM_SingleMission;
  }
  // Brings the display to running play: the start message sets off the countdown, and the 1.6 s
  // step covers its 1.5 s with 0.1 s to spare. A test that needs a certain timeLeft sets it before
  // this call.
  CGameHud* startMission() {
    auto* hud = dynamic_cast<CGameHud*>(show(eLT_MissionHud));
    CLayerManager::getInst()->dispath(eLT_MissionHud, CGameHud::kMsgGameStart, nullptr);
    harness.stepFor(1.6f);  // "ready" 1 s, "go" 0.5 s
    return hud;
  }
  // Reads the label's text instead of the score in the round's data, so a comparison with the data
  // shows that the display was really updated.
  std::string scoreShown(int id) const {
    return labelText(layer(id)->getChildByTag(CGameHud::kTagScore));
  }
};

TEST_F(GameHudTest, MissionStartsAfterTheCountdownAndThePauseMenuHoldsTheClock) {
  auto* hud = dynamic_cast<CGameHud*>(show(eLT_MissionHud));
  ASSERT_NE(hud, nullptr);
  CLayerManager::getInst()->dispath(eLT_MissionHud, CGameHud::kMsgGameStart, nullptr);
  // One second covers only "ready"; "go" still has 0.5 s to run, so the start message must not
  // have reached the view yet.
  harness.stepFor(1.0f);
  EXPECT_FALSE(view->received(CNodeView::kMsgStartPlay)) << "play waits for the countdown";
  harness.stepFor(0.6f);
  EXPECT_TRUE(view->received(CNodeView::kMsgStartPlay));
  harness.stepFor(3.0f);
  // About 3.1 s of play have gone by (4.6 s stepped less 1.5 s of countdown). A range is accepted
  // because the exact frame on which a second falls is not fixed.
  const int running = game()->timeLeft;
  EXPECT_LE(running, 88);
  EXPECT_GE(running, 86);
  EXPECT_EQ(labelText(hud->getChildByTag(CGameHud::kTagClock)), strFormat("%03d", running));

  harness.tap({590, 900});  // the pause button
  EXPECT_TRUE(game()->isInterrupted);
  EXPECT_TRUE(DataCenter::getBool(kFlagPaused)) << "the board's timed props wait on it";
  EXPECT_NE(layer(eLT_MissionPause), nullptr);
  EXPECT_FALSE(view->isControllable());
  harness.stepFor(5.0f);
  // The value was read before the pause button was tapped, so five seconds under the menu must not
  // cost even one second.
  EXPECT_EQ(game()->timeLeft, running);

  ASSERT_TRUE(tapItem(eLT_MissionPause, CUI02_07::kContinueTag));
  EXPECT_FALSE(DataCenter::getBool(kFlagPaused));
  EXPECT_TRUE(view->isControllable());
  harness.stepFor(2.05f);
  EXPECT_EQ(layer(eLT_MissionPause), nullptr);
  // Play goes on from the held value. Had the 5 s under the menu been charged afterwards, the
  // clock would have dropped by about 7 and missed the lower bound.
  EXPECT_LE(game()->timeLeft, running - 1);
  EXPECT_GE(game()->timeLeft, running - 3);
}

TEST_F(GameHudTest, TheLastSecondsCountDownAndTimeOverGoesToTheView) {
  // Set before the start so that the sampling below begins with more than three seconds left and
  // cannot miss the first digit.
  game()->timeLeft = 6;
  CGameHud* hud = startMission();
  std::vector<std::string> shown;
  // The condition does two jobs: it samples the countdown label while the engine steps, and it
  // ends the wait once the view hears that time is over. A text is stored only when it differs
  // from the last one, so a digit that stays up for many frames counts once.
  ASSERT_TRUE(harness.stepUntil(
      [&] {
        if (engine::Node* label = hud->getChildByTag(CGameHud::kTagCountdown)) {
          const std::string text = labelText(label);
          if (shown.empty() || shown.back() != text) shown.push_back(text);
        }
        return view->received(CNodeView::kMsgTimeOver);
      },
      10));
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(game()->timeLeft, 0);
  EXPECT_EQ(labelText(hud->getChildByTag(CGameHud::kTagClock)), "000");
}

TEST_F(GameHudTest, ATimeItemInTheLastSecondsStopsTheCountdownAndTheMissionStartsItAgainFromThree) {
  game()->timeLeft = 4;
  CGameHud* hud = startMission();
  // Waits until the counter has left its start value; otherwise the check that it went back to
  // kCountdownStart would pass without anything having happened.
  ASSERT_TRUE(harness.stepUntil([&] { return hud->getCountdownCounter() < 3; }, 3));
  // The event carries only the item's address. The local lives until the test ends, so the address
  // stays valid during the flight stepped below.
  tagItemGainInfo item{eNIT_Time, {320, 300}};
  EventCenter::post(kEventItemGained, &item);
  harness.stepFor(0.7f);  // the flight
  const float added =
      CGameDataManager::getInst()->getDataStrengthen()->getValue(eAT_TimeItemSeconds);
  // The clock began at 4 and by itself only runs down, so 6 or more can come only from the item.
  ASSERT_GE(game()->timeLeft, 6) << "the item adds " << added;
  EXPECT_EQ(hud->getChildByTag(CGameHud::kTagCountdown), nullptr);
  EXPECT_EQ(hud->getCountdownCounter(), CGameHud::kCountdownStart);
}

TEST_F(GameHudTest, BoardEventsBecomePointsAndTheScoreShowsThem) {
  CGameHud* hud = startMission();
  DataStrengthen* strengthen = CGameDataManager::getInst()->getDataStrengthen();
  // The points per mine are asked from the strengthenings and not written as a number, so the
  // expectations follow the content tables.
  const float perMine = strengthen->getValue(eAT_MineRowScore);
  struct Case {
    int mines, lines, multiplier;
  };
  // Rows beyond four pay as four; a batch of no rows still pays once.
  for (Case c : {Case{3, 6, 4}, Case{2, 2, 2}, Case{1, 0, 1}}) {
    // The score adds up over the cases, so each batch is judged by the difference it makes.
    const int before = game()->score;
    tagLineMinesInfo batch{c.mines, c.lines};
    EventCenter::post(kEventLineMines, &batch);
    // The fraction is cut off before the multiplier applies. Were perMine 10.5, three mines would
    // give 31 and four rows 124, not 126, so the order of cast and multiplication matters.
    EXPECT_EQ(game()->score - before, c.multiplier * static_cast<int>(perMine * c.mines))
        << c.mines << " mines in " << c.lines << " rows";
  }
  EXPECT_EQ(hud->getDisplayedScore(), game()->score);
  EXPECT_EQ(scoreShown(eLT_MissionHud), std::to_string(game()->score));
  EXPECT_NE(hud->getChildByTag(CGameHud::kTagPopUp), nullptr);
  harness.stepFor(1.1f);
  EXPECT_EQ(hud->getChildByTag(CGameHud::kTagPopUp), nullptr) << "pop-ups fade and go";

  // A life lost plays the heart's frames, then the heart shows empty.
  game()->lives = 2;
  // The lives are already lowered when the event is posted. With 2 left, the heart at offset 2
  // must turn empty while the one at offset 1 stays full.
  EventCenter::post(kEventLifeLost);
  harness.stepFor(0.7f);
  EXPECT_EQ(testing_support::spriteShows(hud->getChildByTag(CGameHud::kTagHeart + 2)),
            "ui02_04_life_03.png");
  EXPECT_EQ(testing_support::spriteShows(hud->getChildByTag(CGameHud::kTagHeart + 1)),
            "ui02_04_life_01.png");
}

TEST_F(GameHudTest, ARuleTipHoldsTheClockUntilTheNextTouch) {
  CGameHud* hud = startMission();
  EventCenter::post(kEventFirstStepMine);
  ASSERT_NE(hud->getChildByTag(CGameHud::kTagRuleTip), nullptr);
  EXPECT_FALSE(view->isControllable());
  // Read while the tip is up; the clock must stay at this value for as long as the tip is shown,
  // and fall below it only after the touch.
  const int held = game()->timeLeft;
  harness.stepFor(3);
  EXPECT_EQ(game()->timeLeft, held);
  harness.tap({100, 300});
  EXPECT_EQ(hud->getChildByTag(CGameHud::kTagRuleTip), nullptr);
  EXPECT_TRUE(view->isControllable());
  harness.stepFor(2.05f);
  EXPECT_LT(game()->timeLeft, held);
  // Once per display.
  EventCenter::post(kEventFirstStepMine);
  EXPECT_EQ(hud->getChildByTag(CGameHud::kTagRuleTip), nullptr);
}

TEST_F(GameHudTest, RowBonusesPayEveryMultipleAScrollJumpsOver) {
  // Picture 1009: 300 points every 25 rows, a life every 40 rows.
  CAccountData::instance()->picId = 1009;
  const HeadImgStrenth row = LogicTableMgr::getInstance()->getHeadImgStrenthRow(1009);
  // The expectations below are worked out from these two intervals, so the test stops here if the
  // table's row no longer has them.
  ASSERT_EQ(row.RemoveRows, 25);
  ASSERT_EQ(row.RemoveAddPowerRows, 40);
  CGameDataManager::getInst()->getDataGameStartInfo()->startMode = eSM_MatchBoard;
  TempGameResultData::instance()->gameMode = 1;
  show(eLT_MatchHud);
  harness.stepFor(2);
  // Set after the start so that the points and lives in the cases are absolute values.
  game()->lives = 1;
  game()->score = 0;
  struct Case {
    int rows, points, lives;
  };
  // The rows are a running total, not an increase. Going from 0 to 60 passes 25 and 50 for 600
  // points and 40 for one life; 74 passes nothing new; 80 passes 75 and reaches 80, so it pays
  // points and a life. 121 passes 100 for points, and although it also passes 120, the lives are
  // expected to stay at 3.
  for (Case c :
       {Case{0, 0, 1}, Case{60, 600, 2}, Case{74, 600, 2}, Case{80, 900, 3}, Case{121, 1200, 3}}) {
    int rows = c.rows;
    EventCenter::post(kEventScrolled, &rows);
    EXPECT_EQ(game()->score, c.points) << c.rows << " rows";
    EXPECT_EQ(game()->lives, c.lives) << c.rows << " rows";
    EXPECT_EQ(game()->rowsRemoved, c.rows);
  }
}

TEST_F(GameHudTest, TheMatchEndBonusIsCountedUpBeforeTheSettlementOpens) {
  CGameDataManager::getInst()->getDataGameStartInfo()->startMode = eSM_MatchBoard;
  TempGameResultData::instance()->gameMode = 1;
  CGameHud* hud = dynamic_cast<CGameHud*>(show(eLT_MatchHud));
  harness.stepFor(2);
  EXPECT_TRUE(view->received(CNodeView::kMsgStartPlay));
  game()->lives = 2;
  game()->timeLeft = 12;
  // timeLeft was written directly into the round's data, so the display is told to take over the
  // new value.
  hud->refreshTime();
  EventCenter::post(kEventMatchOver);
  // The whole bonus is booked at once: 2 lives give 1000 and 12 seconds give 120. Only the shown
  // score lags behind and is counted up from 0.
  EXPECT_EQ(game()->score, 1120);
  EXPECT_EQ(game()->lifeBonus, 1000);
  EXPECT_EQ(game()->timeBonus, 120);
  EXPECT_EQ(hud->getDisplayedScore(), 0);
  harness.stepFor(1.2f);  // the hearts: 0.4 s apart, 0.4 s flights; then 12 × 0.01 s
  EXPECT_EQ(hud->getDisplayedScore(), 1120);
  EXPECT_EQ(layer(eLT_ScoreCount), nullptr) << "the display waits 1.5 s";
  // The counting ends about 0.92 s after the event (0.4 + 0.4 + 0.12), and the 1.5 s wait at about
  // 2.42 s. The first look at 1.2 s falls inside that wait and this one at 2.8 s after it.
  harness.stepFor(1.6f);
  EXPECT_NE(layer(eLT_ScoreCount), nullptr);
  EXPECT_EQ(layer(eLT_MatchHud), nullptr);
  EventCenter::post(kEventMatchOver);  // the display is gone: nothing happens
  EXPECT_EQ(game()->score, 1120);
}

TEST_F(GameHudTest, TheMatchPauseKeepsTheRoundForRecoveryAndItsRolls) {
  CGameDataManager::getInst()->getDataGameStartInfo()->startMode = eSM_MatchBoard;
  TempGameResultData::instance()->gameMode = 1;
  TempGameResultData::instance()->matchId = 4242;
  DataMatchGameRecover* recover = CGameDataManager::getInst()->getDataMatchGameRecover();
  // The record has to exist before the display is shown; the pause must then keep its two rolls
  // while it adds the round.
  recover->restore(4242, 0, 2);  // two rolls bought on the tools screen
  show(eLT_MatchHud);
  harness.stepFor(2);
  game()->score = 777;
  harness.tap({590, 900});
  EXPECT_TRUE(DataCenter::getBool(kFlagPaused));
  ASSERT_NE(layer(eLT_MatchPause), nullptr);
  const DataMatchGameRecover::tagRecoverUnit unit = recover->getRecoverUnit(4242);
  EXPECT_EQ(unit.gameStarted, 1);
  EXPECT_EQ(unit.rollCount, 2);
  DataGamingInfo saved;
  // The record keeps the round as raw bytes, so DataGamingInfo has to stay a type that can be
  // copied byte by byte. A score of 777 shows that the copy was taken at the pause and not at the
  // start.
  std::memcpy(&saved, unit.gamingInfo, sizeof saved);
  EXPECT_EQ(saved.score, 777);
  const int held = game()->timeLeft;
  harness.stepFor(3);
  EXPECT_EQ(game()->timeLeft, held);
  ASSERT_TRUE(tapItem(eLT_MatchPause, CUI02_05::kContinueTag));
  EXPECT_FALSE(DataCenter::getBool(kFlagPaused));
  EXPECT_FALSE(game()->isInterrupted);
  // Takes the record out of the shared store so that it does not reach later tests.
  recover->remove(4242);
}

}  // namespace

namespace {

TEST_F(GameHudTest, AnEquippedItemThatABonusCountsBeatsOnTheMatchDisplay) {
  CGameDataManager::getInst()->getDataGameStartInfo()->startMode = eSM_MatchBoard;
  TempGameResultData::instance()->gameMode = 1;
  DataStrengthen* strengthen = CGameDataManager::getInst()->getDataStrengthen();
  // The first argument is the slot, and the icon's tag is kTagStrengthenIcon plus that slot. Slot
  // 0 is left empty for comparison.
  strengthen->strengthen(1, static_cast<eStrengthenType>(3));  // start seconds, in the table
  show(eLT_MatchHud);
  engine::Node* icon = layer(eLT_MatchHud)->getChildByTag(CGameHud::kTagStrengthenIcon + 1);
  engine::Node* other = layer(eLT_MatchHud)->getChildByTag(CGameHud::kTagStrengthenIcon);
  ASSERT_NE(icon, nullptr);
  harness.stepFor(2);  // the start countdown reads the start seconds too
  // The result is not needed; asking for the value is what makes the icon beat.
  strengthen->getValue(eAT_StartSeconds);
  harness.stepFor(0.1f);
  EXPECT_GT(icon->getScaleX(), 0.45f) << "the icon swells";
  EXPECT_FLOAT_EQ(other->getScaleX(), 0.4f) << "an empty slot stays still";
  harness.stepFor(0.4f);
  EXPECT_FLOAT_EQ(icon->getScaleX(), 0.4f) << "and settles back";
}
}  // namespace
