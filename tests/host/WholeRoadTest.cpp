// The whole road a new player walks, end to end against game-server and driven by touches
// only: the first start makes a device account and a role (with the story cartoon), the
// first-run tutorial is played through to the mission map, the first six missions are won one
// after the other from the map and the result screen (the board played by the autoplayer), and
// the map's rank challenge button opens the online games' hub.
#include <gtest/gtest.h>

#include "Game/CGameDataManager.h"
#include "Game/CSingleGameView.h"
#include "Game/CUI01_03.h"
#include "Game/DataMissionLockInfo.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "engine/ui/Menu.h"
#include "host/Autoplayer.h"
#include "net/AccountRecords.h"
#include "net/DataCenter.h"
#include "tests/support/TutorialPlayer.h"
#include "tests/support/server/GameAgainstServer.h"
#include "tutorial/CShieldLayer.h"
#include "tutorial/CTutorialView.h"
#include "ui/game/CUI02_03.h"
#include "ui/online/CRankChallenge.h"

namespace {

using testing_support::TutorialPlayer;

class WholeRoad : public testing_support::GameAgainstServer {
 protected:
  static CBaseUI* layer(int id) { return CLayerManager::getInst()->getLayer(id); }

  // The mission view of a new game, once the last result screen has gone and the countdown
  // has handed play over.
  CSingleGameView* playableMission() {
    CSingleGameView* view = nullptr;
    waitFor([&] {
      view = dynamic_cast<CSingleGameView*>(layer(eLT_GameView));
      return layer(eLT_MissionResult) == nullptr && view != nullptr && view->isControllable();
    });
    return view;
  }
  // Lets the autoplayer's touches win the mission on screen; the result screen it ends on.
  CUI02_03* winWithTheAutoplayer(CSingleGameView* view) {
    if (view == nullptr) return nullptr;
    view->getParent()->addChild(host::Autoplayer::create(view), 50, host::kAutoplayerTag);
    // Game time, not wall time: the board is local and the frames are stepped.
    engine_.stepUntil([] { return layer(eLT_MissionResult) != nullptr; }, 600);
    return dynamic_cast<CUI02_03*>(layer(eLT_MissionResult));
  }
};

TEST_F(WholeRoad, FromTheFirstStartThroughTheTutorialAndMissionsToTheOnlineHub) {
  ASSERT_TRUE(firstStartWithARole());
  EXPECT_FALSE(CAccountData::instance()->nick.empty());

  // The tutorial starts by itself for a new player.
  ASSERT_TRUE(waitFor([] { return TutorialPlayer::view() != nullptr; }));
  TutorialPlayer tutorial(engine_);
  EXPECT_EQ(tutorial.followThePointers(), 4);
  tutorial.clearTheBoard();
  tutorial.finishTheScript();
  ASSERT_FALSE(DataCenter::getBool(kFlagTutorialDue));
  engine::Node* over = TutorialPlayer::view()->getShield()->getChildByTag(CShieldLayer::kTagOver);
  tap(over);
  auto* map = waitForScreen<CUI01_03>(eLT_MissionSelect);
  ASSERT_NE(map, nullptr);

  // The first mission from its button on the map, the next ones from the result screen, until
  // seven are open: then the map's online modes open.
  tapIn(map->getMainMenu(), 1);
  constexpr int kMissionsWon = 6;
  for (int mission = 1; mission <= kMissionsWon; ++mission) {
    SCOPED_TRACE(mission);
    EXPECT_EQ(CGameDataManager::getInst()->getDataGameStartInfo()->missionIndex, mission - 1);
    CUI02_03* result = winWithTheAutoplayer(playableMission());
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isPassed());
    EXPECT_GE(result->getStars(), 1);
    // The stars light up before the buttons take touches.
    ASSERT_TRUE(waitFor([result] { return result->isControllable(); }));
    tapIn(result->getMainMenu(), mission < kMissionsWon ? CUI02_03::kNextTag : CUI02_03::kMenuTag);
  }
  const DataMissionLockInfo* progress = CGameDataManager::getInst()->getDataMissionLockInfo();
  for (int mission = 0; mission < kMissionsWon; ++mission)
    EXPECT_GE(progress->info[mission], 1) << mission;
  EXPECT_EQ(progress->info[kMissionsWon], 0) << "the next mission is open";

  // The map's rank challenge button leads to the hub of the online games.
  map = waitForScreen<CUI01_03>(eLT_MissionSelect);
  ASSERT_NE(map, nullptr);
  tapIn(map->getContentLayer(), CUI01_03::kModeRank);
  auto* hub = waitForScreen<CRankChallenge>(eLT_RankChallenge);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(waitFor([hub] { return hub->hasRankData(); }));
}

}  // namespace
