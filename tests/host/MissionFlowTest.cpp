// Missions end to end, as a player goes through them: chosen on the mission map, loaded, played
// with the display, and ended on the result screen. The board is played by the autoplayer's
// touches (a won mission) or by touches the test aims from the board model (a mine dug with
// the last life); time runs out through the display's clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Game/CSingleGameView.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataMissionLockInfo.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "engine/io/PropertyList.h"
#include "engine/io/Settings.h"
#include "host/Autoplayer.h"
#include "net/CNetDelegate.h"
#include "net/DataCenter.h"
#include "tables/LogicTableMgr.h"
#include "tests/support/EngineHarness.h"
#include "ui/game/CGameDialogs.h"
#include "ui/game/CGameHud.h"
#include "ui/game/CUI02_03.h"

namespace {

// Each test enters mission 1 by a touch on the map and then judges the outcome from three sides:
// the layers on display, the shared DataGamingInfo, and the requests that the fixture's observer
// gathers in `sent`. Nothing moves by itself: a layer, the clock or a countdown changes only while
// the harness steps frames, so a check follows a step or a wait with a limit. The tests also write
// straight into the shared data (time, lives, coins) to reach an ending quickly, which has to
// happen after the mission has started.
CGameDataManager* data() { return CGameDataManager::getInst(); }
DataGamingInfo* game() { return data()->getDataGamingInfo(); }
CBaseUI* layer(int id) { return CLayerManager::getInst()->getLayer(id); }

class MissionFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::BootOptions options;
    options.searchPaths = {"Pictures", "PicturesLang/Simple", "Fonts/Simple", "music",
                           "Config",   "Config/Simple",       "MissionData"};
    harness.boot(options);
    LogicTableMgr::getInstance()->load();
    DataMissionLockInfo* progress = data()->getDataMissionLockInfo();
    // A mission's slot holds its best stars, with 0 for one that is open but not yet won. Filling
    // with -1 first means that a later 0 for the second mission can only come from winning the
    // first. The two first-step entries live in the same array, so they must be set after this
    // loop.
    for (int& value : progress->info) value = -1;
    progress->info[0] = 0;  // a new player: the first mission is open
    progress->info[DataMissionLockInfo::kFirstStepMine] = 1;
    progress->info[DataMissionLockInfo::kFirstWrongSign] = 1;
    progress->save();
    CNetDelegate::getInst()->setRequestObserver([this](const CClientNet::tagPostInfo& request) {
      sent.push_back({request.id(), request.body});
    });
  }
  void TearDown() override {
    // The observer captures this fixture but is held by a singleton, so it has to go before the
    // fixture does.
    CNetDelegate::getInst()->setRequestObserver({});
    // The flag is global: a test that stops between pause and continue would otherwise leave the
    // next one paused.
    DataCenter::setBool(kFlagPaused, false);
  }

  // From the mission map, the first mission's button; then the loading screen and the start
  // countdown.
  CSingleGameView* startFirstMissionFromTheMap() {
    CGameManager::getInst()->changeState(CGameManager::eGS_Menu, eLT_MissionSelect);
    harness.stepFor(0.5f);
    EXPECT_NE(layer(eLT_MissionSelect), nullptr);
    harness.tap({250, 182});
    EXPECT_TRUE(harness.stepUntil([] { return layer(eLT_GameView) != nullptr; }, 6));
    auto* view = dynamic_cast<CSingleGameView*>(layer(eLT_GameView));
    EXPECT_NE(view, nullptr);
    // EXPECT does not stop on a missing view, so the condition tests the pointer itself; the wait
    // then fails and the caller's ASSERT_NE ends the test.
    EXPECT_TRUE(harness.stepUntil([view] { return view && view->isControllable(); }, 3))
        << "the countdown hands play over";
    return view;
  }
  // Bodies come in the order sent, and an empty list means no such request, so a size of 1 proves
  // a request went out exactly once.
  std::vector<std::string> bodiesOf(int id) const {
    std::vector<std::string> bodies;
    for (const auto& [sentId, body] : sent) {
      if (sentId == id) bodies.push_back(body);
    }
    return bodies;
  }
  void runOutOfTime() {
    // Leaving one unit lets the display's own clock take the last step to 0, so the code that
    // reacts to time running out is really run. The two frames after it give the offer or the
    // result screen time to appear.
    game()->timeLeft = 1;
    ASSERT_TRUE(harness.stepUntil([] { return game()->timeLeft == 0; }, 3));
    harness.stepFrames(2);
  }

  testing_support::EngineHarness harness;
  std::vector<std::pair<int, std::string>> sent;
};

TEST_F(MissionFlowTest, AMissionWonFromTheMapEndsWithStarsProgressAndTheReport) {
  CSingleGameView* view = startFirstMissionFromTheMap();
  ASSERT_NE(view, nullptr);
  // The autoplayer joins the running scene, so the wait below drives it along with the game.
  CLayerManager::getInst()->getCurSence()->addChild(host::Autoplayer::create(view), 50);
  ASSERT_TRUE(harness.stepUntil([] { return layer(eLT_MissionResult) != nullptr; }, 600));
  auto* result = dynamic_cast<CUI02_03*>(layer(eLT_MissionResult));
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(result->isPassed());
  EXPECT_EQ(layer(eLT_Relive), nullptr);

  // The stars are those of the thresholds in the file for the raw score.
  const int score = game()->score;
  const engine::Dictionary* thresholds =
      engine::PropertyList::dictionaryFromFile("mission_star.xml");
  ASSERT_NE(thresholds, nullptr);
  int stars = 0;
  for (const char* key : {"mission01_01", "mission01_02", "mission01_03"}) {
    // A score equal to a threshold earns its star: with thresholds of 100, 200 and 300, a score of
    // 200 would give 2.
    if (score >= std::stoi(thresholds->valueForKey(key))) ++stars;
  }
  EXPECT_EQ(result->getStars(), stars);
  engine::Settings& settings = engine::Settings::getInstance();
  // The default of -9 is neither a star count nor the -1 of the setup, so a key that was never
  // saved fails the check.
  EXPECT_EQ(settings.getInt("missionLockInfo01", -9), stars) << "the best stars are saved";
  EXPECT_EQ(settings.getInt("missionLockInfo02", -9), 0) << "the next mission opens";
  const auto reports = bodiesOf(1074);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.front(), "pass_level=1&level_score=" + std::to_string(score) +
                                 "&star=" + std::to_string(stars) +
                                 "&game_time=" + std::to_string(game()->timeLeft));
  EXPECT_EQ(layer(eLT_MissionHud), nullptr) << "the result screen replaces the display";
}

TEST_F(MissionFlowTest, PauseHoldsTheClockAndTimeBoughtAfterTheClockRunsOutPlaysOn) {
  ASSERT_NE(startFirstMissionFromTheMap(), nullptr);
  harness.tap({590, 900});  // pause
  ASSERT_NE(layer(eLT_MissionPause), nullptr);
  EXPECT_TRUE(DataCenter::getBool(kFlagPaused));
  const int held = game()->timeLeft;
  // This is longer than the 2.05 that is enough below to see a running clock fall, so a clock that
  // ignored the pause would show.
  harness.stepFor(4);
  EXPECT_EQ(game()->timeLeft, held);
  harness.tap({320, 600});  // continue
  EXPECT_FALSE(DataCenter::getBool(kFlagPaused));
  harness.stepFor(2.05f);
  EXPECT_LT(game()->timeLeft, held);

  // The balance differs from the 300 in the reply below, so the later check shows that the coins
  // were taken from the reply.
  data()->getDataMatchGameInfo()->coins = 500;
  runOutOfTime();
  auto* offer = dynamic_cast<CUI02_06*>(layer(eLT_Relive));
  ASSERT_NE(offer, nullptr) << "the first time out offers seconds";
  EXPECT_EQ(offer->getSeconds(), 30);
  harness.tap({320, 300});  // buy
  ASSERT_EQ(bodiesOf(1002).size(), 1u);
  const std::int32_t id = 1002;
  // The test plays the server: the reply is matched by the id of the purchase request, and only
  // then do the 30 seconds arrive.
  CNetDelegate::getInst()->handleRecv(&id, R"({"status":0,"coin":300})");
  harness.stepFrames(2);
  EXPECT_EQ(layer(eLT_Relive), nullptr);
  EXPECT_EQ(game()->timeLeft, 30);
  EXPECT_EQ(data()->getDataMatchGameInfo()->coins, 300);
  harness.stepFor(2.05f);
  EXPECT_LT(game()->timeLeft, 30) << "the clock runs again";
  EXPECT_FALSE(game()->isFinished);

  runOutOfTime();  // the second time the mission is lost
  EXPECT_EQ(layer(eLT_Relive), nullptr);
  auto* result = dynamic_cast<CUI02_03*>(layer(eLT_MissionResult));
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->isPassed());
  // One report for the whole mission: the first time out, answered by a purchase, sent none. The
  // score is 0 because no cell was dug.
  ASSERT_EQ(bodiesOf(1074).size(), 1u);
  EXPECT_EQ(bodiesOf(1074).front(), "pass_level=1&level_score=0&star=0&game_time=0");
}

TEST_F(MissionFlowTest, AMineDugWithTheLastLifeLosesTheMissionWithoutAnOffer) {
  CSingleGameView* view = startFirstMissionFromTheMap();
  ASSERT_NE(view, nullptr);
  game()->lives = 1;
  CNodeData* board = CNodeData::getInst();
  tagCoordinate mine;
  bool found = false;
  // Only rows on screen are searched, since the mine must be within reach of a touch: with topRow
  // 0 and 8 visible rows, y runs from 0 to 7. Testing `found` in both loops keeps the first match.
  for (int y = board->topRow; y < board->topRow + view->getVisibleRows() && !found; ++y) {
    for (int x = 0; x < board->width && !found; ++x) {
      const tagNodeData* cell = board->getNodeData({x, y});
      if (cell != nullptr && cell->type == eNT_Mine && !cell->isSigned) {
        mine = tagCoordinate(x, y);
        found = true;
      }
    }
  }
  ASSERT_TRUE(found) << "the first screen of mission 1 holds a mine";
  engine::Vec2 at;
  view->coordinateToPos(mine, at);
  // The stroke starts 30 left of the cell's position and ends 40 right of it, because a slide digs
  // while a tap would only sign the mine.
  harness.drag(at - engine::Vec2{30, 0}, at + engine::Vec2{40, 0});
  ASSERT_TRUE(harness.stepUntil([] { return layer(eLT_MissionResult) != nullptr; }, 5));
  EXPECT_EQ(layer(eLT_Relive), nullptr);
  EXPECT_FALSE(dynamic_cast<CUI02_03*>(layer(eLT_MissionResult))->isPassed());
  EXPECT_EQ(game()->lives, 0);
}

}  // namespace
