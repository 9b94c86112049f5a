// The mission map as a player uses it: it opens on the page of the newest mission, drags page
// by page within its bounds, keeps the modes locked until enough missions are open, starts the
// mission tapped, and asks for praise once after the first-run tutorial.
#include <gtest/gtest.h>

#include "Game/CGameDataManager.h"
#include "Game/CUI01_03.h"
#include "Game/DataMissionLockInfo.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/CSysTipsLayer.h"
#include "app/CLayerManager.h"
#include "net/DataCenter.h"
#include "net/NetSettings.h"
#include "tests/game/ui/GameScreensTestSupport.h"

namespace {

using game_screens_test::ScreenFixture;

DataMissionLockInfo* progress() { return CGameDataManager::getInst()->getDataMissionLockInfo(); }

// Writes directly into the shared progress record: open missions get 0, 1, 2, 3 stars in turn, and
// -1 marks a locked one. Zero stars therefore still means open.
void openMissions(int count) {
  for (int i = 0; i < DataMissionLockInfo::kMissionCount; ++i) {
    progress()->info[i] = i < count ? (i % 4) : -1;
  }
}

class MissionMapTest : public ::testing::Test, public ScreenFixture {
 protected:
  // Progress is written before the screen is shown, so that the map is built from it. The result
  // is null when another layer came up, so callers should check it before use.
  CUI01_03* openMap(int openCount) {
    openMissions(openCount);
    auto* map = dynamic_cast<CUI01_03*>(show(eLT_MissionSelect));
    EXPECT_NE(map, nullptr);
    return map;
  }
  int padlocks(CUI01_03* map) const {
    int count = 0;
    for (int i = 0; i < CUI01_03::kMissionCount; ++i) {
      // A padlock's tag is the base tag plus the mission index, so looking up the 31 tags finds
      // those present on any page, visible or not.
      if (map->getContentLayer()->getChildByTag(CUI01_03::kPadlockTag + i)) ++count;
    }
    return count;
  }
};

TEST_F(MissionMapTest, OpensOnThePageOfTheNewestMission) {
  struct Case {
    int open, page;
  };
  // The cases sit on both sides of a page change: 3 open missions stay on page 0 and the fourth
  // turns to page 1, as 10 and 11 do for page 2. With all 31 open the map starts at the first page
  // again.
  for (Case c : {Case{1, 0}, Case{3, 0}, Case{4, 1}, Case{10, 1}, Case{11, 2}, Case{24, 3},
                 Case{25, 4}, Case{31, 0}}) {
    CUI01_03* map = openMap(c.open);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getCurrentPage(), c.page) << c.open << " open";
    // A page is 640 points wide and the content moves left, so page 2 stands at -1280.
    EXPECT_EQ(map->getContentLayer()->getPositionX(), -640.0f * c.page) << c.open << " open";
    EXPECT_EQ(padlocks(map), 31 - c.open);
    EXPECT_EQ(map->getLeftArrow()->isVisible(), c.page != 0);
    EXPECT_EQ(map->getRightArrow()->isVisible(), c.page != 4);
    CLayerManager::getInst()->showUI(eLT_MissionSelect, false);
    // The closed map needs these frames to go, so the next round gets a new one built from its own
    // progress.
    harness.stepFrames(2);
  }
}

TEST_F(MissionMapTest, StarsFollowTheBestOfEachMission) {
  CUI01_03* map = openMap(4);  // stars 0, 1, 2, 3
  for (int mission = 0; mission < 4; ++mission) {
    int stars = 0;
    for (int star = 0; star < 3; ++star) {
      // Each mission has three star tags in a row; mission index 2 uses offsets 6, 7 and 8.
      if (map->getContentLayer()->getChildByTag(CUI01_03::kStarTag + mission * 3 + star)) ++stars;
    }
    EXPECT_EQ(stars, mission) << "mission " << mission + 1;
  }
}

TEST_F(MissionMapTest, DragsTurnPagesOnlyPastAQuarterPageAndStopAtTheEdges) {
  CUI01_03* map = openMap(31);
  ASSERT_EQ(map->getCurrentPage(), 0);
  // Right on the first page: held at 320 points, then back.
  harness.touchDown(0, {100, 400});
  // The finger moves 600 points, but beyond the edge the content follows no further than half a
  // page.
  harness.touchMove(0, {700, 400});
  EXPECT_EQ(map->getContentLayer()->getPositionX(), 320);
  // Released 161 points from the start, enough to turn a page elsewhere; there is none before the
  // first.
  harness.touchUp(0, {261, 400});
  harness.stepFor(0.3f);
  EXPECT_EQ(map->getCurrentPage(), 0);
  EXPECT_EQ(map->getContentLayer()->getPositionX(), 0);
  struct Case {
    float distance;
    int page;
  };
  // A quarter of 640 is 160, and exactly 160 does not turn. Each drag continues from the page the
  // previous one reached.
  for (Case c : {Case{-160, 0}, Case{-161, 1}, Case{-400, 2}, Case{160, 2}, Case{200, 1}}) {
    // The drag is centred on x = 320 so that both ends stay on the screen: -400 runs from 520 to
    // 120.
    harness.drag({320 - c.distance / 2, 400}, {320 + c.distance / 2, 400});
    harness.stepFor(0.3f);
    EXPECT_EQ(map->getCurrentPage(), c.page) << c.distance;
    EXPECT_FALSE(map->isPaging());
    // The background moves at 0.66 of the content's speed: on page 1 it stands at -640 * 0.66 -
    // 320 = -742.4.
    EXPECT_FLOAT_EQ(map->getBackgroundLayer()->getPositionX(),
                    map->getContentLayer()->getPositionX() * 0.66f - 320);
  }
}

TEST_F(MissionMapTest, FewOpenMissionsKeepTheModesLockedButNotTheTutorial) {
  CUI01_03* map = openMap(1);
  ASSERT_TRUE(map->modesLocked());
  harness.tap({187, 840});  // the rank challenge
  EXPECT_NE(CPromptBoxLayer::current(), nullptr);
  EXPECT_EQ(layer(eLT_RankChallenge), nullptr);
  // Closes the prompt, which must not start the mode after all and would otherwise be in the way
  // of the next tap.
  harness.backKey();
  EXPECT_EQ(layer(eLT_RankChallenge), nullptr);
  harness.tap({90, 666});  // the tutorial again
  EXPECT_TRUE(DataCenter::getBool(kFlagTutorialDue));
  // The flag is global and would otherwise carry over into later cases.
  DataCenter::setBool(kFlagTutorialDue, false);
}

TEST_F(MissionMapTest, SevenOpenMissionsOpenTheModes) {
  CUI01_03* map = openMap(7);
  ASSERT_FALSE(map->modesLocked());
  ASSERT_EQ(map->getCurrentPage(), 1);
  harness.drag({200, 400}, {500, 400});  // back to the first page, where the modes are
  harness.stepFor(0.3f);
  ASSERT_EQ(map->getCurrentPage(), 0);
  harness.tap({503, 800});  // the reward orders
  EXPECT_NE(layer(eLT_RewardOrder), nullptr);
  harness.stepFrames(2);
  EXPECT_EQ(layer(eLT_MissionSelect), nullptr);
}

TEST_F(MissionMapTest, TappingAnOpenMissionStartsItAndALockedOneDoesNothing) {
  openMap(2);
  harness.tap({510, 182});  // mission 3: locked
  // The locked mission is tapped first, while the index is still 0; had the tap counted, it would
  // read 2.
  EXPECT_EQ(CGameDataManager::getInst()->getDataGameStartInfo()->missionIndex, 0);
  harness.tap({380, 182});  // mission 2
  const DataGameStartInfo* start = CGameDataManager::getInst()->getDataGameStartInfo();
  EXPECT_EQ(start->startMode, eSM_SingleMission);
  EXPECT_EQ(start->missionIndex, 1);
}

TEST_F(MissionMapTest, AfterTheFirstTutorialThePraiseQuestionOpensTheFanPage) {
  platform = shell_test::installRecordingPlatform(1010001);
  // The flag is static and read when the map opens, so it is set first. The map clears it, which
  // keeps the question from coming up twice.
  CUI01_03::m_isFromGuide = true;
  CUI01_03* map = openMap(1);
  EXPECT_FALSE(CUI01_03::m_isFromGuide);
  ASSERT_NE(CSysTipsLayer::current(), nullptr);
  // Answers the question directly through the delegate, without a touch on the box.
  map->sysTipsDelegate(0);
  EXPECT_EQ(platform->calls.back(), "openURL " + NetSettings::get().fanPageAddress);
  EXPECT_EQ(requests(1079).size(), 1u);
  CSysTipsLayer::freeInstance();
}

}  // namespace
