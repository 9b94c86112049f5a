// The game states as a player meets them: launching into the logic scene, the version-check
// reply, the logo touch, the menu's first screen, the tutorial redirection, the game scene
// building its view after loading, and overlays that must not outlive their scene.
#include <gtest/gtest.h>

#include "Game/CGameDataManager.h"
#include "Game/CMatchGameView.h"
#include "Game/CNodeData.h"
#include "Game/CNodeMissionData.h"
#include "Game/CSingleGameView.h"
#include "Public/CCTipsLayer.h"
#include "Public/CProcessLayer.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/CSysTipsLayer.h"
#include "Public/GlobalSchedule.h"
#include "Public/Prompt.h"
#include "app/AppDelegate.h"
#include "app/CGameManager.h"
#include "app/CGamingScence.h"
#include "app/CLayerManager.h"
#include "app/CLogicNetSeam.h"
#include "app/CLogicScene.h"
#include "app/CLogoScene.h"
#include "app/CMenuScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/LabelTTF.h"
#include "net/AccountRecords.h"
#include "net/CAppDataRecive.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"
#include "net/MatchRecords.h"
#include "net/NetDialogs.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tutorial/CTutorialView.h"

namespace {

class RecordingNet : public CLogicNetSeam {
 public:
  explicit RecordingNet(std::vector<std::string>* calls) : calls_(calls) {}
  void checkVersion(int account, int channel) override {
    calls_->push_back("version " + std::to_string(account) + " " + std::to_string(channel));
  }
  void loginWithPlatformAccount() override { calls_->push_back("platform login"); }
  std::string clientVersionForShow() override { return "v1.2.3"; }
  void clearOutstandingRequests() override { calls_->push_back("clear"); }

 private:
  std::vector<std::string>* calls_;
};

class CountingDelegate : public CSysTipsDelegate {
 public:
  void sysTipsDelegate(unsigned tag) override { answers.push_back(tag); }
  std::vector<unsigned> answers;
};

}  // namespace

class CGameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    platform = shell_test::installRecordingPlatform();
    CLogicNetSeam::install(std::make_unique<RecordingNet>(&netCalls));
  }
  void TearDown() override { CLogicNetSeam::install(nullptr); }

  // The scene layer of the state now running.
  CGameSence* current() { return CGameManager::getInst()->getCurrentScene(); }
  void changeAndSettle(CGameManager::eGameState state, int menuLayer = -1) {
    CGameManager::getInst()->changeState(state, menuLayer);
    // Long enough for the game loading screen's three steps.
    harness.stepFor(4.0f);
  }

  testing_support::EngineHarness harness;
  // Screens opened here ask the server for things (the role screen a nickname): no test
  // depends on what answers at the default address.
  shell_test::OfflineNetwork offline;
  shell_test::RecordingPlatform* platform = nullptr;
  std::vector<std::string> netCalls;
};

TEST_F(CGameManagerTest, LaunchRunsTheLogicSceneAndChecksTheVersion) {
  testing_support::LogCapture log;
  ASSERT_TRUE(gameMain());
  harness.stepFrames(2);

  auto* logic = dynamic_cast<CLogicScene*>(current());
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->getParent(), engine::Director::getInstance().getRunningScene());
  EXPECT_EQ(CLayerManager::getInst()->getCurSence(), logic);
  EXPECT_TRUE(DataCenter::getBool(kFlagNetworkFailureFatal));
  EXPECT_EQ(netCalls, std::vector<std::string>{"version 0 1000001"});
  EXPECT_LT(CProgressData::instance()->tipIndex, 8u);
  EXPECT_NE(log.firstStartingWith("total = 8, orderNum = "), "") << log.text();
  // The version text of the start screens comes from the network layer.
  auto* version =
      dynamic_cast<engine::LabelTTF*>(testing_support::findNode(logic, [](engine::Node* node) {
        auto* label = dynamic_cast<engine::LabelTTF*>(node);
        return label && label->getString() == "v1.2.3";
      }));
  EXPECT_NE(version, nullptr);
}

// The launch in its order: the seven search paths of the language, the design size, the map
// editor flag cleared (so the logic scene checks the version), the once-a-second tick, the seed
// from the time of day (the start-up tip is the first draw after it) and the frame interval.
TEST_F(CGameManagerTest, LaunchSetsPathsResolutionTickSeedAndFrameInterval) {
  const std::time_t now = 1801439940;
  engine::Clock::setFixed(now);
  DataCenter::setBool(kFlagMapEditorBuild, true);
  ASSERT_TRUE(gameMain());
  harness.stepFrames(1);

  EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(),
            (std::vector<std::string>{"Config/", "Config/Simple/", "Fonts/Simple/", "MissionData/",
                                      "music/", "Pictures/", "PicturesLang/Simple/"}));
  EXPECT_EQ(engine::Director::getInstance().getView().designSize, (engine::Size{640, 960}));
  EXPECT_DOUBLE_EQ(engine::Director::getInstance().getAnimationInterval(), 1.0 / 60);
  EXPECT_FALSE(DataCenter::getBool(kFlagMapEditorBuild));
  EXPECT_EQ(netCalls, std::vector<std::string>{"version 0 1000001"});

  srand48(static_cast<long>(now) * 1000);
  const auto tip =
      static_cast<unsigned>(static_cast<float>(lrand48()) * (1.0f / 2147483648.0f) * 7.0f);
  EXPECT_EQ(CProgressData::instance()->tipIndex, tip);

  GlobalSchedule* schedule = GlobalSchedule::getGlobalInstance();
  ASSERT_NE(schedule, nullptr);
  const int before = schedule->getSecond();
  harness.stepFor(1.05f);
  EXPECT_EQ(schedule->getSecond(), before + 1);
  engine::Clock::setSource({});
}

TEST_F(CGameManagerTest, VersionReplyLeadsToTheLoginScreenOrReportsFailure) {
  CGameManager::getInst()->appRun();
  harness.stepFrames(1);

  // A refused check offers a retry and keeps listening; the retry's good reply goes on.
  CVersionData::instance()->status = 3;
  EventCenter::post(kEventVersionChecked);
  ASSERT_NE(CReConnectLayer::current(), nullptr);
  EXPECT_EQ(CReConnectLayer::current()->getRetryKind(), CReConnectLayer::kRetryVersionCheck);
  EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_Login), nullptr);

  CVersionData::instance()->status = 0;
  EventCenter::post(kEventVersionChecked);
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_Login), nullptr);
  EXPECT_EQ(CReConnectLayer::current(), nullptr);

  // The scene stopped listening after the good reply.
  CLayerManager::getInst()->removeLayer(eLT_Login);
  EventCenter::post(kEventVersionChecked);
  EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_Login), nullptr);
}

TEST_F(CGameManagerTest, VersionReplyWithoutUpdateShowsTheLoginScreen) {
  CGameManager::getInst()->appRun();
  harness.stepFrames(1);
  EventCenter::post(kEventVersionChecked);
  CBaseUI* login = CLayerManager::getInst()->getLayer(eLT_Login);
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(login->isVisible());
}

TEST_F(CGameManagerTest, AMandatoryUpdateShowsTheUpdateTipOnly) {
  CGameManager::getInst()->appRun();
  harness.stepFrames(1);
  CVersionData::instance()->mustUpdate = 1;
  CVersionData::instance()->downloadUrl = "https://downloads.invalid/tufty";
  EventCenter::post(kEventVersionChecked);
  ASSERT_NE(CCTipsLayer::current(), nullptr);
  EXPECT_TRUE(CCTipsLayer::current()->isUpdate());
  EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_Login), nullptr);
}

TEST_F(CGameManagerTest, PlatformAccountsLogInWithoutALoginScreen) {
  platform = shell_test::installRecordingPlatform(1000001, 2);
  CGameManager::getInst()->appRun();
  harness.stepFrames(1);
  EventCenter::post(kEventVersionChecked);
  EXPECT_EQ(netCalls.back(), "platform login");
  EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_Login), nullptr);
}

TEST_F(CGameManagerTest, TouchingTheLogoGoesToRoleCreationOrTheMenu) {
  changeAndSettle(CGameManager::eGS_Logo);
  ASSERT_NE(dynamic_cast<CLogoScene*>(current()), nullptr);
  harness.tap({320, 480});
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_CreateRole), nullptr);
  EXPECT_FALSE(DataCenter::getBool(kFlagNetworkFailureFatal));
  EXPECT_TRUE(DataCenter::getBool(kFlagJustLoggedIn));

  // The role screen made the player a new hand and asked for a nickname (its waiting indicator
  // holds the touches); a player who has a name already is none of that.
  DataCenter::setBool(kFlagTutorialDue, false);
  CLayerManager::getInst()->removeLayer(eLT_CreateRole);
  CAppDataRecive::delAlAcId();
  CProcessLayer::freeInstance();
  CAccountData::instance()->nick = "小草";
  harness.tap({320, 480});
  harness.stepFor(1.0f);
  EXPECT_NE(dynamic_cast<CMenuScene*>(current()), nullptr);
}

TEST_F(CGameManagerTest, TheMenuOpensTheAskedScreenElseTheMissionMapForNewPlayers) {
  DataMissionLockInfo* missions = CGameDataManager::getInst()->getDataMissionLockInfo();
  for (int& mission : missions->info) mission = -1;
  missions->info[0] = 0;  // a new player: only the first mission is open
  changeAndSettle(CGameManager::eGS_Menu);
  ASSERT_NE(dynamic_cast<CMenuScene*>(current()), nullptr);
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_MissionSelect), nullptr);

  changeAndSettle(CGameManager::eGS_Menu, eLT_CoinsShop);
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_CoinsShop), nullptr);
  EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_MissionSelect), nullptr);

  for (int& mission : missions->info) mission = 0;  // a seasoned player
  changeAndSettle(CGameManager::eGS_Menu);
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_RankChallenge), nullptr);
}

TEST_F(CGameManagerTest, WithTheTutorialDueTheMenuBecomesTheTutorialGame) {
  DataCenter::setBool(kFlagTutorialDue, true);
  changeAndSettle(CGameManager::eGS_Menu);
  ASSERT_NE(dynamic_cast<CGamingScence*>(current()), nullptr);
  const DataGameStartInfo* start = CGameDataManager::getInst()->getDataGameStartInfo();
  EXPECT_EQ(start->startMode, 3);
  EXPECT_EQ(start->missionIndex, 98);
  // The loading screen hands over and the tutorial view is built under tag 38.
  EXPECT_NE(dynamic_cast<CTutorialView*>(current()->getChildByTag(eLT_GameView)), nullptr);
  EXPECT_EQ(current()->getChildByTag(eLT_GameLoading), nullptr);
}

// Each online game kind starts the board of its own match type (kind 0 → 0, 1 → 4, 2 → 1,
// 3 → 2, 4 → 3); another kind parses nothing. The board width tells which type was parsed.
TEST_F(CGameManagerTest, StartingAGameParsesTheMatchTypeOfItsKind) {
  DataGameParamer* parameters = CGameDataManager::getInst()->getDataGameParamer();
  // The width of match type t is word 4, 3, 0, 1, 2 for t = 0 … 4; give each word its own value.
  for (int word = 0; word < 5; ++word) parameters->setIntValue(word, word + 1);
  struct Case {
    int kind, width;
  };
  for (Case c : {Case{0, 5}, Case{1, 3}, Case{2, 4}, Case{3, 1}, Case{4, 2}, Case{9, 2}}) {
    TempGameResultData::instance()->gameMode = c.kind;
    CGameManager::getInst()->msgStartGame();
    EXPECT_EQ(parameters->getBoardWidth(), c.width) << "kind " << c.kind;
    EXPECT_NE(dynamic_cast<CGamingScence*>(current()), nullptr);
  }
}

TEST_F(CGameManagerTest, AMatchGameGetsItsDisplayAndThePauseMessageOpensThePauseMenu) {
  TempGameResultData::instance()->gameMode = 1;
  // The tools screen sets the match-board mode before starting.
  CGameDataManager::getInst()->getDataGameStartInfo()->startMode = eSM_MatchBoard;
  CGameManager::getInst()->msgStartGame();
  harness.stepFor(4.0f);
  ASSERT_NE(dynamic_cast<CGamingScence*>(current()), nullptr);
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_MatchHud), nullptr);
  // A playable board: the match view on a generated first block, waiting for the display.
  auto* view = dynamic_cast<CMatchGameView*>(current()->getChildByTag(eLT_GameView));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(CNodeData::getInst()->width, 7);
  EXPECT_EQ(CNodeData::getInst()->totalRows, 14);
  EXPECT_NE(CNodeData::getInst()->getNodeData({6, 13})->node, nullptr);
  // The display's start countdown hands control over; a tap then signs a closed cell.
  ASSERT_TRUE(harness.stepUntil([view] { return view->isControllable(); }, 10));
  tagNodeData* closed = nullptr;
  for (tagNodeData& cell : CNodeData::getInst()->cells) {
    if (closed == nullptr && cell.y >= 2 && cell.type != eNT_Prop && !cell.isOpened) closed = &cell;
  }
  ASSERT_NE(closed, nullptr);
  engine::Vec2 point;
  view->coordinateToPos({closed->x, closed->y}, point);
  harness.tap(point);
  harness.stepFor(0.5f);
  EXPECT_TRUE(closed->isSigned);

  CGameManager::getInst()->msgDispath(0, nullptr);
  EXPECT_TRUE(CGameDataManager::getInst()->getDataGamingInfo()->isInterrupted);
  EXPECT_TRUE(DataCenter::getBool(kFlagPaused));
  EXPECT_FALSE(view->isControllable());
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_MissionPause), nullptr);
}

TEST_F(CGameManagerTest, AMissionStartsOnItsMapInTheMissionView) {
  DataGameStartInfo* start = CGameDataManager::getInst()->getDataGameStartInfo();
  start->startMode = eSM_SingleMission;
  start->missionIndex = 2;
  CGameManager::getInst()->msgRestartGame();
  harness.stepFor(4.0f);
  ASSERT_NE(dynamic_cast<CGamingScence*>(current()), nullptr);
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_MissionHud), nullptr);
  auto* view = dynamic_cast<CSingleGameView*>(current()->getChildByTag(eLT_GameView));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->hasBoard());
  const auto map = CNodeMissionData::createWithFileName("mission03.dat");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(CNodeData::getInst()->blockRows, map->height);
  EXPECT_EQ(CNodeData::getInst()->mineCount, map->mineCount);
  // The mission display plays its countdown on the view's message 1 and then gives control.
  ASSERT_TRUE(harness.stepUntil([view] { return view->isControllable(); }, 10));
}

TEST_F(CGameManagerTest, EveryStateChangeClearsRequestsStopsEffectsAndShowsTheToolbar) {
  changeAndSettle(CGameManager::eGS_Menu);
  EXPECT_EQ(netCalls.front(), "clear");
  EXPECT_EQ(platform->calls.front(), "toolbar 1");
  engine::Director::getInstance().pause();
  changeAndSettle(CGameManager::eGS_Gaming);
  EXPECT_FALSE(engine::Director::getInstance().isPaused());
  EXPECT_EQ(platform->calls.back(), "toolbar 0");
}

// Every overlay sits on the running scene. After a state change the old scene is freed; a
// reply that arrives then (closing the waiting indicator, answering a question) must find no
// overlay left behind. Run under AddressSanitizer, a dangling pointer fails this test.
TEST_F(CGameManagerTest, OverlaysDoNotOutliveTheSceneTheySatOn) {
  changeAndSettle(CGameManager::eGS_Menu);
  CountingDelegate delegate;
  ASSERT_NE(CProcessLayer::instance(), nullptr);
  ASSERT_NE(CSysTipsLayer::instance(&delegate, "?", 0), nullptr);
  ASSERT_NE(CCTipsLayer::instance("tip", false), nullptr);
  ASSERT_NE(Prompt::instance("pay", Prompt::eOP_Ok, eLT_CoinsShop), nullptr);
  ASSERT_NE(CPromptBoxLayer::instance("hi", engine::colors::white), nullptr);

  changeAndSettle(CGameManager::eGS_Gaming);
  EXPECT_FALSE(CProcessLayer::isOpened());
  EXPECT_EQ(CSysTipsLayer::current(), nullptr);
  EXPECT_EQ(CCTipsLayer::current(), nullptr);
  EXPECT_EQ(Prompt::current(), nullptr);
  EXPECT_EQ(CPromptBoxLayer::current(), nullptr);
  CProcessLayer::freeInstance();
  CSysTipsLayer::freeInstance();

  // An overlay raised after changeState but before the frame ends belongs to the new scene and
  // stays with it.
  CGameManager::getInst()->changeState(CGameManager::eGS_Menu, -1);
  CProcessLayer* waiting = CProcessLayer::instance();
  ASSERT_NE(waiting, nullptr);
  harness.stepFor(1.0f);
  ASSERT_TRUE(CProcessLayer::isOpened());
  EXPECT_EQ(waiting->getParent(), current()->getParent());
  CProcessLayer::freeInstance();
  EXPECT_FALSE(CProcessLayer::isOpened());
  EXPECT_TRUE(delegate.answers.empty());
}

// The version check of the logic scene is its first request: the transport's waiting indicator
// raised while the scene is being built must stay up on it, at launch and after a state change.
TEST_F(CGameManagerTest, TheWaitingIndicatorOfTheFirstRequestSitsOnTheNewScene) {
  struct WaitingNet : RecordingNet {
    using RecordingNet::RecordingNet;
    void checkVersion(int account, int channel) override {
      RecordingNet::checkVersion(account, channel);
      CProcessLayer::instance();
    }
  };
  CLogicNetSeam::install(std::make_unique<WaitingNet>(&netCalls));
  ASSERT_TRUE(gameMain());
  harness.stepFrames(2);
  ASSERT_TRUE(CProcessLayer::isOpened());
  EXPECT_EQ(CProcessLayer::instance()->getParent(), current()->getParent());

  CProcessLayer::freeInstance();
  changeAndSettle(CGameManager::eGS_Menu);
  changeAndSettle(CGameManager::eGS_Logic);
  ASSERT_TRUE(CProcessLayer::isOpened());
  EXPECT_EQ(CProcessLayer::instance()->getParent(), current()->getParent());
  EXPECT_EQ(current()->getParent(), engine::Director::getInstance().getRunningScene());
}

TEST_F(CGameManagerTest, TheFirstForegroundAfterLaunchOpensNoPauseMenu) {
  struct PauseCounter : Handler {
    void handleEvents(int id, void*) override { ++pauses; }
    int pauses = 0;
  } counter;
  EventCenter::subscribe(kEventSystemPause, &counter);
  ASSERT_TRUE(gameMain());
  harness.stepFrames(1);
  changeAndSettle(CGameManager::eGS_Gaming);

  AppDelegate& app = gameApplication();
  app.applicationWillEnterForeground();
  EXPECT_EQ(counter.pauses, 0);
  app.applicationDidEnterBackground();
  app.applicationWillEnterForeground();
  EXPECT_EQ(counter.pauses, 1);
  // Twice from the application, once from the mission display that the pause event reached.
  EXPECT_EQ(std::count(platform->calls.begin(), platform->calls.end(), "pause"), 3);
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_MissionPause), nullptr);
  EventCenter::unsubscribe(kEventSystemPause, &counter);
}
