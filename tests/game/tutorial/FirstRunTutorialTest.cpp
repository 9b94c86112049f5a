// The first-run tutorial played through as a new player would: the game starts it from the menu
// state, the test follows each pointer the script shows with the gesture it teaches, taps on to
// go past stories and tips, clears the rest of the board once it is handed over, and ends on the
// again and over buttons; over leads to the mission map.
#include <gtest/gtest.h>

#include <string>

#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Game/CUI01_03.h"
#include "app/CGameManager.h"
#include "app/CGamingScence.h"
#include "app/CLayerManager.h"
#include "app/LayerIds.h"
#include "net/DataCenter.h"
#include "tests/game/support/ShellTestSupport.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TutorialPlayer.h"
#include "tutorial/CShieldLayer.h"
#include "tutorial/CTutorialView.h"
#include "tutorial/TutorialEffects.h"

namespace {

using testing_support::isShown;
using testing_support::worldPosition;

class FirstRunTutorialTest : public testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    shell_test::installRecordingPlatform();
  }
  static CTutorialView* view() { return testing_support::TutorialPlayer::view(); }

  testing_support::EngineHarness harness;
  testing_support::LogCapture log;
};

TEST_F(FirstRunTutorialTest, ANewPlayerIsTaughtByTouchesAndEndsOnTheMissionMap) {
  DataCenter::setBool(kFlagTutorialDue, true);
  CGameManager::getInst()->changeState(CGameManager::eGS_Menu, -1);
  harness.stepFor(4);
  ASSERT_NE(view(), nullptr);
  ASSERT_TRUE(view()->hasScript()) << log.text();
  CShieldLayer* shield = view()->getShield();
  ASSERT_NE(shield, nullptr);
  EXPECT_NE(shield->getChildByTag(CShieldLayer::kTagSkip), nullptr);
  EXPECT_EQ(CLayerManager::getInst()->getLayer(eLT_MissionHud), nullptr) << "no display";

  testing_support::TutorialPlayer player(harness);
  const int taught = player.followThePointers();
  EXPECT_EQ(taught, 4) << "dig, flag, chord and turtle, each by its pointer\n" << log.text();
  CNodeData* board = CNodeData::getInst();
  EXPECT_TRUE(board->getNodeData({3, 2})->isOpened) << "the slide dug and flooded";
  EXPECT_TRUE(board->getNodeData({6, 4})->isSigned) << "the tap flagged the mine";
  EXPECT_TRUE(board->getNodeData({6, 5})->isOpened) << "the digit opened its other neighbours";
  tagNodeData* turtle = board->getNodeData({0, 7});
  ASSERT_NE(turtle, nullptr);
  EXPECT_TRUE(turtle->isUsed) << "the turtle walked";
  ASSERT_EQ(view()->getSignal(), 11) << log.text();
  EXPECT_FALSE(shield->isTouchEnabled()) << "the board is the player's";

  player.clearTheBoard();
  ASSERT_TRUE(CNodeData::getInst()->checkPassOver());
  player.finishTheScript();
  EXPECT_FALSE(view()->hasScript());
  EXPECT_FALSE(DataCenter::getBool(kFlagTutorialDue));
  EXPECT_EQ(log.count("ended without scriptEnd"), 0);
  engine::Node* over = shield->getChildByTag(CShieldLayer::kTagOver);
  ASSERT_NE(over, nullptr);
  ASSERT_NE(shield->getChildByTag(CShieldLayer::kTagAgain), nullptr);
  EXPECT_TRUE(isShown(over));

  CUI01_03::m_isFromGuide = false;
  harness.tap(worldPosition(over));
  harness.stepFor(1);
  EXPECT_EQ(view(), nullptr);
  EXPECT_NE(CLayerManager::getInst()->getLayer(eLT_MissionSelect), nullptr);
  EXPECT_FALSE(DataCenter::getBool(kFlagTutorialDue));
}

}  // namespace
