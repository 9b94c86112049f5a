// The game played with the mouse in the desktop host's real window, as `make run` shows it to a
// person: an SDL window on an X server of the test's own (Xvfb), the game launched as the host
// launches it (desktop platform) against game-server in this process, and every touch a left
// button pressed, dragged and released at the window point that shows it, delivered by the
// host's own event handling. The window is resized between modes, letter-boxed both ways, so
// each mode is played through a different mapping. Without Xvfb the tests are skipped (on CI
// they fail: scripts/setup installs it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Game/CGameDataManager.h"
#include "Game/CMatchGameView.h"
#include "Game/CNodeData.h"
#include "Game/CSingleGameView.h"
#include "Game/CUI01_03.h"
#include "Game/DataMissionLockInfo.h"
#include "Public/CCButton.h"
#include "Public/CSysTipsLayer.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/Menu.h"
#include "host/GameLaunch.h"
#include "net/DataCenter.h"
#include "net/MatchRecords.h"
#include "tests/host/VirtualDisplay.h"
#include "tests/host/WindowMouse.h"
#include "tests/support/BoardPlay.h"
#include "tests/support/TutorialPlayer.h"
#include "tests/support/server/GameAgainstServer.h"
#include "tutorial/CShieldLayer.h"
#include "tutorial/CTutorialView.h"
#include "ui/game/CUI02_03.h"
#include "ui/game/ScoreCount.h"
#include "ui/online/COnlineFrame.h"
#include "ui/online/CRankChallenge.h"
#include "ui/online/CRewardOrder.h"
#include "ui/online/CUI01_04.h"
#include "ui/online/CUI01_05.h"
#include "ui/online/CUI01_06.h"
#include "ui/shop/CUI01_07.h"

namespace {

using testing_support::closedCellInWindow;
using testing_support::TutorialPlayer;

CBaseUI* layer(int id) { return CLayerManager::getInst()->getLayer(id); }

class MousePlay : public testing_support::GameAgainstServer {
 protected:
  void SetUp() override {
    std::string why;
    if (!display_.start(logs_.path() + "/xvfb.log", why)) {
      if (std::getenv("CI")) FAIL() << why;
      GTEST_SKIP() << "no X server for the window: " << why;
    }
    setenv("DISPLAY", display_.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The test's own X server has no session bus: without an address SDL has libdbus look for
    // one through the display, and libdbus leaves that search's buffer behind.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    GameAgainstServer::SetUp();
    // The window `make run` opens.
    auto window = engine::SdlRenderer::createWindow("Tufty", 480, 720);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    window_ = window.get();
    engine::Renderer::install(std::move(window));
    engine::Director::getInstance().setFrameSize(window_->outputSize());
    mouse_ = std::make_unique<host_testing::WindowMouse>(*window_);
    engine_.setInputRoute(mouse_.get());
  }
  void TearDown() override {
    engine_.setInputRoute(nullptr);
    if (window_) {
      engine::Renderer::install(std::make_unique<engine::NullRenderer>());
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GameAgainstServer::TearDown();
  }
  // As the host launches the game: the desktop platform, then the foreground the start brings.
  bool launch(const std::string& serverUrl, const std::string& caFile) override {
    host::HostOptions options;
    options.server = serverUrl;
    options.caFile = caFile;
    if (!host::launchGame(options, [] {})) return false;
    mouse_->started();
    return true;
  }

  // The generated board a game starts with: once its countdown has handed play over, played by
  // the mouse (digAndSign), then the game ended (finishTheGame).
  void playTheStartingBoard() {
    CMatchGameView* board = nullptr;
    ASSERT_TRUE(waitFor([&] {
      board = dynamic_cast<CMatchGameView*>(layer(eLT_GameView));
      return board != nullptr && layer(eLT_MatchHud) != nullptr;
    }));
    engine_.stepFor(4);
    digAndSign(*board);
    ASSERT_TRUE(finishTheGame());
  }
  // The same from the tool screen, by a click on its start.
  void playFromTheTools() {
    auto* tools = waitForScreen<CUI01_07>(eLT_Tools);
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(settle());
    tapItem(tools, CUI01_07::kStartTag);
    ASSERT_NO_FATAL_FAILURE(playTheStartingBoard());
  }

  // On the board: a drag across a closed safe cell digs it, a click on a closed mine signs it,
  // a second click takes the sign off.
  void digAndSign(const CNodeView& board) {
    const auto safe = closedCellInWindow(board, false);
    const auto mine = closedCellInWindow(board, true);
    ASSERT_TRUE(safe && mine);
    CNodeData* cells = CNodeData::getInst();
    testing_support::slideOver(engine_, board, *safe);
    EXPECT_TRUE(cells->getNodeData(*safe)->isOpened) << "a drag digs";
    testing_support::tapOn(engine_, board, *mine);
    EXPECT_TRUE(cells->getNodeData(*mine)->isSigned) << "a click signs";
    EXPECT_FALSE(cells->getNodeData(*mine)->isOpened);
    // A sign that completed its row is settled for good; any other comes off again.
    if (!cells->getNodeData(*mine)->isResolved) {
      testing_support::tapOn(engine_, board, *mine);
      EXPECT_FALSE(cells->getNodeData(*mine)->isSigned) << "a second click takes the sign off";
    }
  }

  // Ends the game under way with its clock, then the settlement's OK clicked; true once the menu
  // runs again.
  bool finishTheGame() {
    ScoreCount* settlement = settleStartingGame(500, 5);
    return settlement != nullptr && closeSettlement(settlement);
  }

  host_testing::VirtualDisplay display_;
  testing_support::TempDir logs_;
  engine::SdlRenderer* window_ = nullptr;
  std::unique_ptr<host_testing::WindowMouse> mouse_;
};

TEST_F(MousePlay, FirstStartTutorialAndTheFirstMission) {
  // Login, role and the story cartoon, all by clicks in the window of `make run`'s size.
  ASSERT_TRUE(firstStartWithARole());
  ASSERT_TRUE(waitFor([] { return TutorialPlayer::view() != nullptr; }));

  // The tutorial's pointers: clicks where it asks for a tap, drags where it asks for a slide.
  TutorialPlayer tutorial(engine_);
  const int eventsBefore = mouse_->buttonEvents();
  EXPECT_EQ(tutorial.followThePointers(), 4);
  EXPECT_GT(mouse_->buttonEvents(), eventsBefore);
  // Handed over, the board is the player's.
  CTutorialView* view = TutorialPlayer::view();
  ASSERT_NE(view, nullptr);
  digAndSign(*view);
  tutorial.clearTheBoard();
  tutorial.finishTheScript();
  EXPECT_FALSE(DataCenter::getBool(kFlagTutorialDue));
  tap(TutorialPlayer::view()->getShield()->getChildByTag(CShieldLayer::kTagOver));

  // The first mission, in a square window (bars left and right), played to its end.
  auto* map = waitForScreen<CUI01_03>(eLT_MissionSelect);
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(mouse_->resize(800, 800));
  tapIn(map->getMainMenu(), 1);
  CSingleGameView* mission = nullptr;
  ASSERT_TRUE(waitFor([&] {
    mission = dynamic_cast<CSingleGameView*>(layer(eLT_GameView));
    return layer(eLT_MissionResult) == nullptr && mission != nullptr && mission->isControllable();
  }));
  digAndSign(*mission);
  testing_support::clearTheBoard(engine_, [] {
    return layer(eLT_MissionResult) == nullptr ? dynamic_cast<CNodeView*>(layer(eLT_GameView))
                                               : nullptr;
  });
  auto* result = waitForScreen<CUI02_03>(eLT_MissionResult);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->isPassed());
  EXPECT_GE(result->getStars(), 1);
  EXPECT_GE(CGameDataManager::getInst()->getDataMissionLockInfo()->info[0], 1);
}

TEST_F(MousePlay, EveryOnlineModeFromTheHub) {
  ASSERT_TRUE(firstStartWithARole());
  newOtherPlayer("rivalA");
  newOtherPlayer("rivalB");
  ASSERT_TRUE(toMenu(eLT_RankChallenge));
  auto* hub = waitForScreen<CRankChallenge>(eLT_RankChallenge);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(waitFor([hub] { return hub->hasRankData(); }));
  closeHubPopUps();

  {
    SCOPED_TRACE("the rank challenge, in a wide window (bars left and right)");
    ASSERT_TRUE(mouse_->resize(1000, 700));
    tapItem(hub, CRankChallenge::kPrimaryTag);
    CSysTipsLayer* question = CSysTipsLayer::current();
    ASSERT_NE(question, nullptr);
    tap(question->getButton(0));
    ASSERT_NO_FATAL_FAILURE(playFromTheTools());
  }

  {
    SCOPED_TRACE("a one-against-one round with a friend, in a tall window (bars above, below)");
    ASSERT_TRUE(mouse_->resize(500, 900));
    hub = waitForScreen<CRankChallenge>(eLT_RankChallenge);
    ASSERT_NE(hub, nullptr);
    ASSERT_NO_FATAL_FAILURE(closeHubPopUps());
    tapIn(hub->getChildByTag(COnlineFrame::kBottomMenuTag), 2);
    auto* lobby = waitForScreen<CUI01_04>(eLT_MatchLobby);
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(settle());
    // Escape is the phone's back key: from the lobby back to the hub, and in again by a click.
    engine_.backKey();
    hub = waitForScreen<CRankChallenge>(eLT_RankChallenge, 5);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(shown<CUI01_04>(eLT_MatchLobby), nullptr);
    tapIn(hub->getChildByTag(COnlineFrame::kBottomMenuTag), 2);
    lobby = waitForScreen<CUI01_04>(eLT_MatchLobby);
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(settle());
    tapItem(lobby, CUI01_04::kStartTag);
    auto* create = waitForScreen<CUI01_05>(eLT_NewMatch);
    ASSERT_NE(create, nullptr);
    // The friend's nickname typed on the keyboard into the box that was clicked.
    type(create, CUI01_05::kNickBoxTag, "rivalB");
    tapItem(create, CUI01_05::kFriendTag);
    auto* match = waitForScreen<CUI01_06>(eLT_MatchRounds);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(TempGameResultData::instance()->opponentNick, "rivalB");
    ASSERT_TRUE(settle());
    tapItem(match, CUI01_06::kStartTag);
    ASSERT_NO_FATAL_FAILURE(playFromTheTools());
    EXPECT_EQ(CSingleMatchResultInfo::instance()->status, 0);
    EXPECT_NE(waitForScreen<CUI01_06>(eLT_MatchRounds), nullptr);
  }

  {
    SCOPED_TRACE("a reward order, in the window's first size");
    ASSERT_TRUE(mouse_->resize(480, 720));
    ASSERT_TRUE(toMenu(eLT_RankChallenge));
    hub = waitForScreen<CRankChallenge>(eLT_RankChallenge);
    ASSERT_NE(hub, nullptr);
    ASSERT_NO_FATAL_FAILURE(closeHubPopUps());
    tapIn(hub->getChildByTag(COnlineFrame::kBottomMenuTag), 1);
    auto* orders = waitForScreen<CRewardOrder>(eLT_RewardOrder);
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(waitFor([] {
      return CRewardOrderData::hasInstance() && CRewardOrderData::instance()->list.size() == 6;
    }));
    ASSERT_TRUE(settle());
    tap(orders->getChildByTag(CRewardOrder::kOrderLayerTag)
            ->getChildByTag(CRewardOrder::kOrderMenuTag)
            ->getChildByTag(0));
    ASSERT_NO_FATAL_FAILURE(playTheStartingBoard());
    EXPECT_EQ(CSingleMatchResultInfo::instance()->status, 0);
  }
}

}  // namespace
