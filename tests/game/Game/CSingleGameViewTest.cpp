// Scene tests of the mission view: maps written for the case (or the shipped ones) played with
// touches on the headless engine, time stepped as in a game; the display is a recording stand-in,
// and what counts is what the player and the display get: events, messages, screens, the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Game/CNodeMissionData.h"
#include "Game/CSingleGameView.h"
#include "app/CLayerManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "net/DataCenter.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/board/BoardBench.h"

namespace {

// The index counts from 0 while the file names count from 1, so index 49 is read from
// "mission50.dat" and index 0 from "mission01.dat".
constexpr int kCaseMission = 49;  // "mission50.dat", written by the case
constexpr int kDown = 1;

DataGamingInfo& info() { return *CGameDataManager::getInst()->getDataGamingInfo(); }

bool isShownLayer(int id) { return CLayerManager::getInst()->getShownLayers().count(id) > 0; }

// The fixture is itself the event handler: start() subscribes it, and handleEvents() keeps the
// events in order of arrival for count() and events.back(). The layer manager, the node data and
// the gaming record are singletons shared with other cases, so start() resets the records before
// it builds a view.
class MissionViewTest : public ::testing::Test, public Handler {
 protected:
  ~MissionViewTest() override {
    // The manager outlives the fixture and must not keep a layer of a finished case. It is reset
    // only while it still holds this layer, since a case may have moved on to the menu, as the
    // missing map does.
    if (CLayerManager::getInst()->getCurSence() == layer_) CLayerManager::getInst()->reset();
  }

  // A map of rows of map bytes ('0' open, '1' closed, '2' mine, ...), one string per row.
  void writeMap(const std::vector<std::string>& rows, int mines) {
    // The width is taken from the first row, so there must be at least one row and all rows must
    // have the same length; a longer one would write outside the map.
    CNodeMissionData map = CNodeMissionData::create(static_cast<int>(rows.front().size()),
                                                    static_cast<int>(rows.size()), mines);
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; x < rows[y].size(); ++x) {
        *map.getDataInfo(static_cast<int>(x), static_cast<int>(y)) =
            static_cast<unsigned char>(rows[y][x] - '0');
      }
    }
    std::ofstream(maps_.file("mission50.dat"), std::ios::binary) << map.serialize();
  }

  // Starts the mission view on mission `index` as the game scene does, and gives it control as
  // the display does after its countdown.
  void start(int index = kCaseMission) {
    // A case may call start() several times. Booting and subscribing happen once, otherwise a
    // second round could count its events twice.
    if (!booted_) {
      testing_support::BootOptions options;
      // The temporary folder is listed ahead of "MissionData", so a map written by the case is
      // looked up before the shipped ones.
      options.searchPaths = {maps_.path(),    "MissionData", "Config",
                             "Config/Simple", "Pictures",    "PicturesLang/Simple"};
      harness.boot(options);
      // A braced list in a range loop needs one element type, hence the int{} around the scroll
      // event.
      for (int id : {kEventMissionFailed, kEventMissionPassed, int{kEventScrolled}}) {
        EventCenter::subscribe(id, this);
      }
      booted_ = true;
    }
    // The records are wiped before the mission index is set, so that nothing an earlier round left
    // in them reaches the new view.
    info().reset();
    CNodeData::getInst()->reset();
    CGameDataManager::getInst()->getDataGameStartInfo()->missionIndex = index;
    engine::Scene* scene = engine::Scene::create();
    layer_ = engine::Layer::create();
    scene->addChild(layer_);
    CLayerManager::getInst()->setCurSence(layer_);
    // The recording display is in the layer before the view is created, so the view's start
    // message has a receiver.
    hud = board_bench::RecordingHud::create();
    layer_->addChild(hud, 1, eLT_MissionHud);
    view = CSingleGameView::create();
    // A failed ASSERT leaves start() only, not the test that called it; such a test would go on
    // with a null view.
    ASSERT_NE(view, nullptr);
    layer_->addChild(view, 0, eLT_GameView);
    harness.run(scene);
    if (!view->hasBoard()) return;  // it is leaving for the mission list
    harness.stepFor(0.2f);
    // Stands for the end of the display's countdown: the tests find the view controllable after
    // this message.
    view->dispath(CNodeView::kMsgStartPlay, nullptr);
  }

  void handleEvents(int eventId, void* data) override {
    // The list grows over the whole case, so cases that play several rounds clear it before each
    // start(). Of the scroll events' row numbers just the latest is kept.
    events.push_back(eventId);
    if (eventId == kEventScrolled) scrolledTo = *static_cast<int*>(data);
  }
  int count(int eventId) const {
    return static_cast<int>(std::count(events.begin(), events.end(), eventId));
  }

  // The view itself converts the cell to a point, so touches land correctly wherever the window
  // has scrolled. It needs a view that start() has created.
  engine::Vec2 cellPoint(int x, int y) const {
    engine::Vec2 point;
    view->coordinateToPos({x, y}, point);
    return point;
  }
  // A plain tap signs a closed cell as a mine, while a drag of 60 points from the cell towards
  // lower y digs it.
  void tap(int x, int y) { harness.tap(cellPoint(x, y)); }
  void dig(int x, int y) { harness.drag(cellPoint(x, y), cellPoint(x, y) + engine::Vec2{0, -60}); }

  testing_support::EngineHarness harness;
  // A finished mission reports its progress to the server; here that goes nowhere.
  shell_test::OfflineNetwork offline;
  // The view and the display belong to the scene tree; these pointers are replaced by every
  // start() and are not released here.
  CSingleGameView* view = nullptr;
  board_bench::RecordingHud* hud = nullptr;
  std::vector<int> events;
  int scrolledTo = -1;

 private:
  testing_support::TempDir maps_;
  engine::Layer* layer_ = nullptr;
  bool booted_ = false;
};

// Row 1 holds one closed safe cell and the mine beside it; the rest is open.
const std::vector<std::string> kAlmostWon = {"0000000", "0000012"};

TEST_F(MissionViewTest, StartBuildsTheMapAndAsksTheDisplayForItsCountdown) {
  // The item is put in slot 0 before the start, because the case checks that starting the mission
  // uses it up and leaves the slot empty.
  CGameDataManager::getInst()->getDataStrengthen()->strengthen(0, eST_Item01);
  start(0);
  ASSERT_TRUE(view->hasBoard());
  // The shipped map is loaded a second time, independently of the view, so the expected size
  // follows the file and not a number written here.
  const std::unique_ptr<CNodeMissionData> map =
      CNodeMissionData::createWithFileName("mission01.dat");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(CNodeData::getInst()->width, map->width);
  EXPECT_EQ(CNodeData::getInst()->blockRows, map->height);
  EXPECT_EQ(view->getHudLayerId(), eLT_MissionHud);
  EXPECT_EQ(hud->count(CSingleGameView::kMsgGameStart), 1);
  EXPECT_EQ(info().mineRevives, 10);
  EXPECT_TRUE(info().isTimedGame);
  EXPECT_EQ(CGameDataManager::getInst()->getDataStrengthen()->getStrengthenId(0), eST_Empty);
  EXPECT_TRUE(view->isControllable());
  EXPECT_TRUE(events.empty());
}

TEST_F(MissionViewTest, AMissingMapIsLoggedAndNeverWon) {
  testing_support::LogCapture log;
  // Without a board start() returns before it sends the start message, so the view has to leave
  // for the menu by itself.
  start(60);
  EXPECT_FALSE(view->hasBoard());
  EXPECT_EQ(log.count("load map data error!!!"), 1) << log.text();
  // Taken before time is stepped. Later it is compared by address alone, because the scene may be
  // gone by then.
  const engine::Scene* missionScene = engine::Director::getInstance().getRunningScene();
  harness.stepFor(1);
  EXPECT_EQ(count(kEventMissionPassed), 0);
  // The game state gave way to the menu.
  EXPECT_NE(engine::Director::getInstance().getRunningScene(), missionScene);
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_MissionSelect), nullptr);
}

TEST_F(MissionViewTest, AWonBoardReportsItsRowsThenPassesOnceByLives) {
  const struct {
    int lives;
    int result;
  } cases[] = {{3, 2}, {1, 1}};
  // The lives left decide the result: 3 lives give 2, a single life gives 1. They are set after
  // start(), which would otherwise reset them.
  for (const auto& c : cases) {
    writeMap(kAlmostWon, 1);
    events.clear();
    start();
    info().lives = c.lives;
    // Both touches are needed to win: the dig opens the last closed safe cell at (5, 1), the tap
    // signs the mine at (6, 1).
    dig(5, 1);
    tap(6, 1);
    harness.stepFor(1.2f);
    ASSERT_EQ(count(kEventMissionPassed), 1) << c.lives;
    EXPECT_EQ(events.back(), kEventMissionPassed);
    // Both rows of the map are cleared by the win, so the scroll event carries 2 and the record
    // counts 2 rows. The pass event has to come after it.
    EXPECT_EQ(scrolledTo, 2);
    EXPECT_EQ(info().rowsRemoved, 2);
    EXPECT_EQ(info().result, c.result);
    EXPECT_TRUE(info().isFinished);
    EXPECT_FALSE(view->isControllable());
    EXPECT_FALSE(isShownLayer(eLT_MissionResult));  // the display opens it after its bonus
    // Two more seconds with the board still complete must not bring a second pass event.
    harness.stepFor(2);
    EXPECT_EQ(count(kEventMissionPassed), 1);
  }
}

TEST_F(MissionViewTest, AWinEndsInvincibility) {
  writeMap(kAlmostWon, 1);
  start();
  dig(5, 1);
  harness.stepFor(0.5f);
  // The invincibility prop's countdown would run on past the win.
  DataCenter::setBool(kFlagInvincible, true);
  tap(6, 1);
  harness.stepFor(1.2f);
  EXPECT_EQ(count(kEventMissionPassed), 1);
  EXPECT_FALSE(DataCenter::getBool(kFlagInvincible));
}

// Digging the only mine takes the last life and at the same moment leaves no mine to find. Either
// outcome is accepted, but exactly one may be reported, and the result and the result screen must
// agree with it: a pass gives 1 and no screen, a failure gives 0 and the screen.
TEST_F(MissionViewTest, TheLastMineDugWithTheLastLifeGivesOneOutcome) {
  writeMap({"0000000", "0000002"}, 1);
  start();
  info().lives = 1;
  dig(6, 1);
  harness.stepFor(4);
  const int passed = count(kEventMissionPassed);
  const int failed = count(kEventMissionFailed);
  EXPECT_EQ(passed + failed, 1);
  EXPECT_EQ(isShownLayer(eLT_MissionResult), failed == 1);
  EXPECT_EQ(info().result, passed == 1 ? 1 : 0);
  EXPECT_FALSE(isShownLayer(eLT_Relive));
}

TEST_F(MissionViewTest, WhicheverOutcomeComesFirstStands) {
  for (bool lostFirst : {true, false}) {
    writeMap({"0000000", "0000002"}, 1);
    events.clear();
    start();
    // Signing the only mine directly in the node data completes the board without a touch; the
    // view notices it when time is stepped.
    CNodeData::getInst()->getNodeData({6, 1})->isSigned = true;  // the board is won
    if (lostFirst) {
      // No time has passed since the board was completed, so the loss comes first and the win
      // found later must be dropped.
      view->gameOver();
      harness.stepFor(1.5f);
    } else {
      // In 0.6 seconds the view has taken note of the win; the game over and the time over that
      // follow must change nothing.
      harness.stepFor(0.6f);
      view->gameOver();
      view->dispath(CNodeView::kMsgTimeOver, nullptr);
      harness.stepFor(1);
    }
    EXPECT_EQ(count(kEventMissionFailed), lostFirst ? 1 : 0) << lostFirst;
    EXPECT_EQ(count(kEventMissionPassed), lostFirst ? 0 : 1) << lostFirst;
    EXPECT_EQ(isShownLayer(eLT_MissionResult), lostFirst);
    EXPECT_FALSE(isShownLayer(eLT_Relive));
    // The layer manager carries over into the next round, where a result screen left open would be
    // taken for a new one.
    CLayerManager::getInst()->showUI(eLT_MissionResult, false);
  }
}

TEST_F(MissionViewTest, TheClockRunsOutOnceForAPurchaseAndThenEndsTheMission) {
  writeMap({"0000000", "1111111", "1111111"}, 3);
  start();
  // Two lives are fewer than the full three, so a refill by the time purchase would show.
  info().lives = 2;
  info().timeLeft = 0;
  view->dispath(CNodeView::kMsgTimeOver, nullptr);
  EXPECT_TRUE(isShownLayer(eLT_Relive));
  EXPECT_TRUE(info().isInterrupted);
  EXPECT_EQ(info().timeRevives, 1);
  EXPECT_FALSE(view->isControllable());

  // The message carries the bought seconds by pointer; 30 seconds on an empty clock give a time
  // left of 30.
  int seconds = 30;
  view->dispath(CNodeView::kMsgRevive, &seconds);
  EXPECT_EQ(info().timeLeft, 30);
  EXPECT_EQ(info().lives, 2);  // a time purchase refills no life
  EXPECT_FALSE(info().isInterrupted);
  EXPECT_TRUE(view->isControllable());
  EXPECT_EQ(hud->count(CNodeView::kMsgReviveDone), 1);

  // The single time revive is spent, so the same message that opened the purchase before now ends
  // the mission, and the count of time revives stays at 1.
  view->dispath(CNodeView::kMsgTimeOver, nullptr);
  EXPECT_EQ(count(kEventMissionFailed), 1);
  EXPECT_TRUE(isShownLayer(eLT_MissionResult));
  EXPECT_EQ(info().result, 0);
  EXPECT_TRUE(info().isFinished);
  EXPECT_EQ(info().timeRevives, 1);
}

TEST_F(MissionViewTest, LosingEveryLifeEndsTheMissionWithoutARevive) {
  writeMap({"0000000", "2000002", "1111111"}, 2);
  start();
  info().lives = 1;
  // Cell (0, 1) is a mine and costs the only life. Unlike the clock running out, this leads
  // straight to the result with no purchase offered.
  dig(0, 1);
  harness.stepFor(3);
  EXPECT_EQ(info().lives, 0);
  EXPECT_EQ(count(kEventMissionFailed), 1);
  EXPECT_TRUE(isShownLayer(eLT_MissionResult));
  EXPECT_FALSE(isShownLayer(eLT_Relive));
}

// The window shows 8 rows, so the last top row is the number of rows less 8: 20 rows stop at 12, 9
// rows at 1, and a map of exactly 8 rows does not move.
TEST_F(MissionViewTest, TheWindowScrollsNoFurtherThanTheLastRow) {
  const struct {
    int rows;
    int lastTop;
  } cases[] = {{9, 1}, {20, 12}, {8, 0}};
  for (const auto& c : cases) {
    // A map with nothing closed lets the window scroll on its own, without touches.
    writeMap(std::vector<std::string>(c.rows, "0000000"), 0);
    start();
    harness.stepFor(8);
    EXPECT_EQ(CNodeData::getInst()->topRow, c.lastTop) << c.rows;
  }
}

TEST_F(MissionViewTest, TimedPropFlagsNeverOutliveTheMission) {
  writeMap(kAlmostWon, 1);
  // These flags live in DataCenter and not in the view, so they can be left over from an earlier
  // mission; the start has to clear all three.
  for (int flag : {kFlagInvincible, kFlagRowRemovalRunning, kFlagPaused}) {
    DataCenter::setBool(flag, true);
  }
  start();
  for (int flag : {kFlagInvincible, kFlagRowRemovalRunning, kFlagPaused}) {
    EXPECT_FALSE(DataCenter::getBool(flag)) << flag;
  }
  DataCenter::setBool(kFlagInvincible, true);
  view->gameOver();
  EXPECT_FALSE(DataCenter::getBool(kFlagInvincible));
  DataCenter::setBool(kFlagRowRemovalRunning, true);
  // Taking the view out of the scene must clear the flag too, as a player may leave in the middle
  // of a prop. The view may be destroyed here, so it is not used again.
  view->removeFromParent();
  EXPECT_FALSE(DataCenter::getBool(kFlagRowRemovalRunning));
}

}  // namespace
