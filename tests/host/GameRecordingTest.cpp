// Missions played in the game itself are recorded: chosen on the mission map and won by the
// autoplayer, then tried again from the result screen and left for the menu. Each game goes into
// a file of its own in replays/, and each replays in a fresh process (`game --replay`) to the
// state it ended in, the second one after the first had run in the recording's process.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Game/CGameDataManager.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataMissionLockInfo.h"
#include "app/CBaseUI.h"
#include "app/CGameManager.h"
#include "app/CGameRecording.h"
#include "app/CGamingScence.h"
#include "app/CLayerManager.h"
#include "app/CReplayRecord.h"
#include "app/LayerIds.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/io/FileUtils.h"
#include "host/Autoplayer.h"
#include "host/MissionScene.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempDir.h"

namespace {

constexpr float kStep = 1.0f / 60;

DataGamingInfo* game() { return CGameDataManager::getInst()->getDataGamingInfo(); }
CBaseUI* layer(int id) { return CLayerManager::getInst()->getLayer(id); }

class GameRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot();
    host::prepareMissionData();  // the game's folders and tables, as `game --replay` has them
    DataMissionLockInfo* progress = CGameDataManager::getInst()->getDataMissionLockInfo();
    progress->info[0] = 0;  // the first mission is open
    progress->save();
    CGameRecording::setEnabled(true);
  }
  void TearDown() override {
    CGameRecording::setEnabled(false);
    CGamingScence::setViewObserver({});
  }

  // One frame as the host runs it: the recording hears its step first.
  void frame() {
    CGameRecording::beforeFrame(kStep);
    engine::Director::getInstance().mainLoop(kStep);
  }
  bool playUntil(const std::function<bool()>& condition, float seconds) {
    for (int frames = 0; frames < static_cast<int>(seconds / kStep); ++frames) {
      if (condition()) return true;
      frame();
    }
    return condition();
  }
  void tap(engine::Vec2 point) {
    engine::TouchDispatcher::getInstance().touchBegan(0, point);
    frame();
    engine::TouchDispatcher::getInstance().touchEnded(0, point);
    frame();
  }
  std::string replayFile(int number) const {
    char name[32];
    std::snprintf(name, sizeof name, "replays/replay_%06d.rpl", number);
    return harness.writablePath() + name;
  }
  static CReplayRecord recordIn(const std::string& path) {
    CReplayRecord record;
    std::string error;
    EXPECT_TRUE(record.parse(engine::FileUtils::readFile(path).value_or(""), error))
        << path << ": " << error;
    return record;
  }
  // `game --replay FILE` in a process of its own: 0 when it reached the recorded state.
  static int replayElsewhere(const std::string& file) {
    testing_support::TempDir folder;
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(GAME_PROGRAM) +
                                " --headless --replay " + file + " --writable " + folder.path() +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  testing_support::EngineHarness harness;
};

TEST_F(GameRecordingTest, EveryMissionPlayedInTheGameIsRecordedAndReplays) {
  CGamingScence::setViewObserver(host::attachAutoplayer);
  CGameManager::getInst()->changeState(CGameManager::eGS_Menu, eLT_MissionSelect);
  ASSERT_TRUE(playUntil([] { return layer(eLT_MissionSelect) != nullptr; }, 2));
  EXPECT_FALSE(CGameRecording::isRecording()) << "the menus are no game";
  tap({250, 182});  // the first mission
  ASSERT_TRUE(CGameRecording::isRecording());
  ASSERT_TRUE(playUntil([] { return layer(eLT_MissionResult) != nullptr; }, 300));
  const int firstScore = game()->score;
  EXPECT_GT(firstScore, 0);
  playUntil([] { return false; }, 1);

  // Tried again: the first game's replay is saved, the second one is recorded.
  CGameManager::getInst()->msgRestartGame();
  ASSERT_TRUE(std::filesystem::exists(replayFile(1)));
  ASSERT_TRUE(CGameRecording::isRecording());
  ASSERT_TRUE(playUntil(
      [] { return layer(eLT_GameView) != nullptr && layer(eLT_GameView)->isControllable(); }, 10));
  playUntil([] { return false; }, 1.5f);
  const int secondScore = game()->score;
  CGameManager::getInst()->changeState(CGameManager::eGS_Menu, eLT_MissionSelect);
  EXPECT_FALSE(CGameRecording::isRecording());
  ASSERT_TRUE(std::filesystem::exists(replayFile(2)));
  EXPECT_FALSE(std::filesystem::exists(replayFile(3))) << "the menu records nothing";

  const CReplayRecord first = recordIn(replayFile(1));
  EXPECT_EQ(first.mission, 1);
  EXPECT_EQ(first.final.finished, 1);
  EXPECT_EQ(first.final.score, firstScore);
  EXPECT_GT(first.inputs.size(), 10u);
  const CReplayRecord second = recordIn(replayFile(2));
  EXPECT_EQ(second.mission, 1);
  EXPECT_EQ(second.final.finished, 0);
  EXPECT_EQ(second.final.score, secondScore);
  CLayerManager::getInst()->reset();

  EXPECT_EQ(replayElsewhere(replayFile(1)), 0) << "the won game";
  EXPECT_EQ(replayElsewhere(replayFile(2)), 0) << "the game tried again, left in mid-play";
}

// A server's reply or a timer may start a mission while a frame runs; that frame is the game's
// first for the replay too.
TEST_F(GameRecordingTest, AMissionStartedWhileAFrameRunsReplaysToo) {
  CGamingScence::setViewObserver(host::attachAutoplayer);
  CGameManager::getInst()->changeState(CGameManager::eGS_Menu, eLT_MissionSelect);
  frame();
  engine::Director::getInstance().getScheduler().performInMainThread([] {
    ASSERT_TRUE(engine::Director::getInstance().isInFrame());
    DataGameStartInfo* start = CGameDataManager::getInst()->getDataGameStartInfo();
    start->startMode = eSM_SingleMission;
    start->missionIndex = 0;
    CGameManager::getInst()->msgStartGame();
  });
  frame();
  ASSERT_TRUE(CGameRecording::isRecording());
  ASSERT_TRUE(playUntil([] { return layer(eLT_MissionResult) != nullptr; }, 300));
  CGameManager::getInst()->changeState(CGameManager::eGS_Menu, eLT_MissionSelect);
  const CReplayRecord record = recordIn(replayFile(1));
  EXPECT_EQ(record.final.finished, 1);
  ASSERT_FALSE(record.steps.empty());
  EXPECT_EQ(record.steps.front().frame, 0u);
  CLayerManager::getInst()->reset();
  EXPECT_EQ(replayElsewhere(replayFile(1)), 0);
}

}  // namespace
