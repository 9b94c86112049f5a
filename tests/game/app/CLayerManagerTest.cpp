// The layer manager: screens created, shown and hidden by id, unknown ids meaning the rank
// challenge, ids that name no screen doing nothing, and the control order of popLayer.
#include <gtest/gtest.h>

#include "Public/CPromptBoxLayer.h"
#include "Public/Overlays.h"
#include "app/CLayerManager.h"
#include "engine/core/Scene.h"
#include "tests/game/support/ShellTestSupport.h"

using shell_test::RecordingScreen;

// Fixture that runs a scene holding one bare layer and hands that layer to the manager as its
// current scene. The layer starts without children, so its child count tells a test how many
// screens the manager has added.
class CLayerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.boot(shell_test::gameBootOptions());
    engine::Scene* scene = engine::Scene::create();
    sceneLayer = engine::Layer::create();
    scene->addChild(sceneLayer);
    harness.run(scene);
    layers->setCurSence(sceneLayer);
    // Ids 4, 6, 7 and 9 get a factory that makes a RecordingScreen, whose control log and event
    // list the tests read back.
    for (int id : {4, 6, 7, 9}) {
      layers->registerScreen(id, [] { return RecordingScreen::create(); });
    }
  }
  // The manager comes from getInst() and outlives the fixture, so it must let go of this test's
  // layer before the next SetUp.
  void TearDown() override { layers->reset(); }

  testing_support::EngineHarness harness;
  engine::Layer* sceneLayer = nullptr;
  CLayerManager* layers = CLayerManager::getInst();
};

TEST_F(CLayerManagerTest, ShowingAnIdCreatesItsScreenUnderThatTag) {
  layers->showUI(eLT_MissionSelect, true);
  CBaseUI* screen = layers->getLayer(eLT_MissionSelect);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(sceneLayer->getChildByTag(6), screen);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(layers->getCurLayerTag(), 6);
  EXPECT_EQ(layers->getShownLayers(), std::set<int>{6});

  layers->showUI(eLT_MissionSelect, false);
  EXPECT_FALSE(screen->isVisible());
  EXPECT_EQ(layers->getLayer(6), screen) << "hiding keeps the screen in the scene";
  EXPECT_TRUE(layers->getShownLayers().empty());
}

TEST_F(CLayerManagerTest, IdsOutsideTheTableShowTheRankChallenge) {
  for (int id : {0, 45, -3}) {
    layers->showUI(id, true);
    EXPECT_EQ(layers->getCurLayerTag(), 4) << id;
  }
  EXPECT_NE(layers->getLayer(4), nullptr);
  // Three calls leave one child: once screen 4 exists, the later ids show it again instead of
  // adding another.
  EXPECT_EQ(sceneLayer->getChildrenCount(), 1u);
}

TEST_F(CLayerManagerTest, HidingAScreenThatDoesNotExistCreatesNothing) {
  layers->showUI(eLT_CoinsShop, false);
  EXPECT_EQ(sceneLayer->getChildrenCount(), 0u);
  EXPECT_EQ(layers->getLayer(eLT_CoinsShop), nullptr);
}

TEST_F(CLayerManagerTest, IdsThatNameNoScreenStopWithoutAddingAnything) {
  // Unlike 0, 45 and -3 above, these ids do not fall back to 4. A fallback would leave a child in
  // the layer and break the count of 0 below.
  for (int id : {11, 24, 34, 38, 40}) {
    layers->showUI(id, true);
    EXPECT_EQ(layers->getLayer(id), nullptr) << id;
    EXPECT_EQ(layers->getShownLayers().count(id), 0u) << id;
  }
  EXPECT_EQ(sceneLayer->getChildrenCount(), 0u);
}

TEST_F(CLayerManagerTest, PopLayerTakesControlInIdOrderAndGivesItBack) {
  // The log belongs to the class and not to one screen, so older entries are dropped before the
  // order is compared.
  RecordingScreen::controlLog().clear();
  // Screen 9 is shown before 4 on purpose: the log must still read 4 then 9, which proves id order
  // and not the order of showing.
  layers->showUI(9, true);
  layers->showUI(4, true);
  layers->popLayer(7, true);
  EXPECT_EQ(RecordingScreen::controlLog(), (std::vector<std::string>{"lost 4", "lost 9"}));
  EXPECT_EQ(layers->getShownLayers(), (std::set<int>{4, 7, 9}));
  EXPECT_TRUE(layers->getLayer(7)->isVisible());

  RecordingScreen::controlLog().clear();
  layers->popLayer(7, false);
  EXPECT_EQ(RecordingScreen::controlLog(), (std::vector<std::string>{"on 4", "on 9"}));
  EXPECT_TRUE(layers->getLayer(7)->isVisible()) << "popLayer(false) does not hide the screen";
  // Id 7 leaves the shown set although its screen is still visible, so the set and isVisible() can
  // differ after popLayer(false).
  EXPECT_EQ(layers->getShownLayers(), (std::set<int>{4, 9}));
}

TEST_F(CLayerManagerTest, MessagesAndControlReachOnlyExistingScreens) {
  layers->showUI(6, true);
  layers->dispath(6, 512, nullptr);
  layers->dispath(20, 1, nullptr);  // absent: ignored
  layers->lostControll(20);
  layers->onControll(20);
  layers->removeLayer(20);
  // The cast holds because the factory registered for id 6 makes a RecordingScreen.
  auto* screen = static_cast<RecordingScreen*>(layers->getLayer(6));
  EXPECT_EQ(screen->events, std::vector<std::string>{"message 512"});
  layers->removeLayer(6);
  EXPECT_EQ(layers->getLayer(6), nullptr);
}

TEST_F(CLayerManagerTest, ShowingAScreenClosesThePromptBox) {
  CPromptBoxLayer::instance("hello", engine::colors::white);
  ASSERT_NE(CPromptBoxLayer::current(), nullptr);
  layers->showUI(6, true);
  EXPECT_EQ(CPromptBoxLayer::current(), nullptr);
}

TEST_F(CLayerManagerTest, NothingHappensWithoutACurrentScene) {
  // This undoes the setCurSence() of SetUp. The layer itself still lives in the running scene, so
  // its children can be counted.
  layers->reset();
  layers->showUI(6, true);
  EXPECT_EQ(sceneLayer->getChildrenCount(), 0u);
  EXPECT_EQ(layers->getCurLayerTag(), -1);
}

namespace {
int purchaseProgressClosed = 0;
void closePurchaseProgress() { ++purchaseProgressClosed; }
}  // namespace

TEST_F(CLayerManagerTest, RegisteredTransientOverlaysCloseWithEveryShownScreen) {
  // The second registration of the same function must add nothing. Showing closes once and hiding
  // closes once, which makes 2, and closeAllOverlays() makes 3; a double entry would add 2 for
  // that last call.
  registerTransientOverlay(&closePurchaseProgress);
  registerTransientOverlay(&closePurchaseProgress);
  layers->showUI(6, true);
  layers->showUI(6, false);
  EXPECT_EQ(purchaseProgressClosed, 2);
  closeAllOverlays();
  EXPECT_EQ(purchaseProgressClosed, 3);
}
