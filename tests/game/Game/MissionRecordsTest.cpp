// Mission progress and match recovery: star thresholds from "mission_star.xml", unlocking, the
// settings keys, and the recovery file round trip with its truncated and missing forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Game/CGameDataManager.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "tests/support/GameFiles.h"

namespace {

class MissionRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    write("mission_star.xml",
          "<plist version=\"1.0\"><dict>"
          "<key>mission01_01</key><string>500</string>"
          "<key>mission01_02</key><string>900</string>"
          "<key>mission01_03</key><string>1500</string>"
          "<key>mission02_01</key><string>50</string>"
          "<key>mission02_03</key><string>400</string>"
          "</dict></plist>");
  }
  // The frame loop drains the pool after every frame; a test has to do it itself.
  void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
  void write(const std::string& name, const std::string& text) {
    files.writeContent("Config/" + name, text);
  }
  testing_support::GameFiles files{testing_support::GameFiles::Content::Fresh};
};

}  // namespace

TEST_F(MissionRecords, StarsCountTheThresholdsReached) {
  DataMissionLockInfo info;
  const struct {
    int mission;
    int score;
    int stars;
  } cases[] = {
      {0, 499, 0},
      {0, 500, 1},
      {0, 1499, 2},
      {0, 1500, 3},
      {0, -5, 0},
      // Mission 2 lacks its second star: 200 is used.
      {1, 199, 1},
      {1, 200, 2},
      {1, 400, 3},
      // Mission 3 has none: 100, 200 and 300.
      {2, 99, 0},
      {2, 100, 1},
      {2, 300, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(info.getStarJuge(c.mission, c.score), c.stars) << c.mission << " " << c.score;
  }
  EXPECT_EQ(info.getThirdStarJuge(0), 1500);
  EXPECT_EQ(info.getThirdStarJuge(1), 400);
  EXPECT_EQ(info.getThirdStarJuge(2), 0);
}

TEST_F(MissionRecords, ThresholdsAreReadAgainOnEveryCall) {
  DataMissionLockInfo info;
  EXPECT_EQ(info.getStarJuge(0, 600), 1);
  write("mission_star.xml",
        "<plist version=\"1.0\"><dict>"
        "<key>mission01_01</key><string>100</string>"
        "<key>mission01_02</key><string>600</string>"
        "<key>mission01_03</key><string>2000</string>"
        "</dict></plist>");
  EXPECT_EQ(info.getStarJuge(0, 600), 2);
  EXPECT_EQ(info.getThirdStarJuge(0), 2000);
}

TEST_F(MissionRecords, UnlockingOpensOnlyALockedNextMission) {
  DataMissionLockInfo info;
  for (int i = 0; i < DataMissionLockInfo::kMissionCount; ++i) info.info[i] = -1;
  info.info[0] = 0;
  EXPECT_EQ(info.getMaxUnlockIdx(), 2);
  info.info[0] = 3;
  info.unLockNextMission(0);
  EXPECT_EQ(info.info[1], 0);
  info.info[1] = 2;
  info.unLockNextMission(0);
  EXPECT_EQ(info.info[1], 2);
  EXPECT_EQ(info.getMaxUnlockIdx(), 3);
  info.unLockNextMission(30);  // there is no mission 32
  info.unLockNextMission(29);
  EXPECT_EQ(info.info[30], 0);
  for (int i = 0; i < DataMissionLockInfo::kMissionCount; ++i) info.info[i] = 1;
  EXPECT_EQ(info.getMaxUnlockIdx(), 32);
}

TEST_F(MissionRecords, SaveWritesEveryMissionAndLoadReadsOnlyTheFlags) {
  DataMissionLockInfo info;
  info.info[4] = 2;
  info.info[DataMissionLockInfo::kFirstStepMine] = 1;
  info.save();
  engine::Settings::getInstance().reload();
  EXPECT_EQ(engine::Settings::getInstance().getInt("missionLockInfo05"), 2);
  EXPECT_EQ(engine::Settings::getInstance().getInt("missionLockFirstStepMine"), 1);
  DataMissionLockInfo loaded;
  loaded.load();
  EXPECT_EQ(loaded.info[DataMissionLockInfo::kFirstStepMine], 1);
  EXPECT_EQ(loaded.info[DataMissionLockInfo::kFirstWrongSign], 0);
  EXPECT_EQ(loaded.info[4], 0);
}

TEST_F(MissionRecords, RecoveryUnitsSurviveARestart) {
  CGameDataManager* manager = CGameDataManager::getInst();
  manager->getDataStrengthen()->strengthen(1, static_cast<eStrengthenType>(7));
  DataGamingInfo* gaming = manager->getDataGamingInfo();
  gaming->score = 4321;
  gaming->lives = 2;
  gaming->isInterrupted = true;
  DataMatchGameRecover* recover = manager->getDataMatchGameRecover();
  recover->restore(77, 1, -1);
  recover->restore(12, 0, 3);

  DataMatchGameRecover again;
  again.load();
  ASSERT_EQ(again.units.size(), 2u);
  EXPECT_EQ(again.getRecoverUnit(77).rollCount, 0);
  EXPECT_EQ(again.getRecoverUnit(12).rollCount, 3);

  manager->getDataStrengthen()->reset();
  gaming->reset();
  *recover = again;
  EXPECT_EQ(recover->recover(77), 1);
  EXPECT_EQ(manager->getDataStrengthen()->getStrengthenId(1), 7);
  EXPECT_TRUE(manager->getDataStrengthen()->changed);
  EXPECT_EQ(gaming->score, 4321);
  EXPECT_EQ(gaming->lives, 2);
  EXPECT_TRUE(gaming->isInterrupted);
  // A unit saved after rolling keeps a freshly reset running state.
  EXPECT_EQ(recover->recover(12), 0);
  EXPECT_EQ(gaming->score, 0);
  EXPECT_EQ(gaming->lives, 3);
  EXPECT_EQ(recover->recover(5), -1);

  recover->remove(77);
  DataMatchGameRecover afterRemove;
  afterRemove.load();
  EXPECT_EQ(afterRemove.units.count(77), 0u);
  EXPECT_EQ(afterRemove.units.count(12), 1u);
}

TEST_F(MissionRecords, TruncatedRecoveryFileLoadsItsWholeUnits) {
  DataMatchGameRecover store;
  store.restore(1, 1, 0);
  store.restore(2, 1, 0);
  std::string bytes = *engine::FileUtils::readFile(DataMatchGameRecover::filePath());
  ASSERT_EQ(bytes.size(), 4u + 2 * 92);
  bytes[4 + 12 + 12] = 5;  // a flag byte that is not 0 or 1
  bytes.resize(bytes.size() - 10);
  ASSERT_TRUE(engine::FileUtils::writeFileAtomically(DataMatchGameRecover::filePath(), bytes));
  DataMatchGameRecover loaded;
  loaded.load();
  ASSERT_EQ(loaded.units.size(), 1u);
  EXPECT_EQ(loaded.recover(1), 1);
  EXPECT_TRUE(CGameDataManager::getInst()->getDataStrengthen()->changed);

  engine::FileUtils::removeFile(DataMatchGameRecover::filePath());
  loaded.load();
  EXPECT_TRUE(loaded.units.empty());
  const DataMatchGameRecover::tagRecoverUnit none = loaded.getRecoverUnit(9);
  DataStrengthen fresh;
  EXPECT_EQ(std::memcmp(none.strengthen, &fresh, 13), 0);
  EXPECT_EQ(none.matchId, 0);
}

TEST_F(MissionRecords, ManagerHoldsFreshRecords) {
  CGameDataManager* manager = CGameDataManager::getInst();
  EXPECT_EQ(manager, CGameDataManager::getInst());
  EXPECT_EQ(manager->getDataGamingInfo()->lives, 3);
  EXPECT_EQ(manager->getDataGamingInfo()->timeLeft, 90);
  EXPECT_EQ(manager->getDataMatchGameInfo()->level, 1);
  EXPECT_EQ(manager->getDataMatchGameInfo()->round, 1);
  EXPECT_EQ(manager->getDataStrengthen()->getStrengthenId(2), eST_Empty);
  EXPECT_EQ(manager->getDataGameParamer()->getRowUnit(), 14);
  EXPECT_EQ(manager->getDataGameStartInfo()->startMode, eSM_SingleMission);
}

TEST(MissionStarsShipped, EveryMissionHasThreeRisingThresholds) {
  testing_support::GameFiles files;
  DataMissionLockInfo info;
  for (int mission = 0; mission < DataMissionLockInfo::kMissionCount; ++mission) {
    const int third = info.getThirdStarJuge(mission);
    ASSERT_GT(third, 300) << mission;  // a real threshold, not the default
    EXPECT_EQ(info.getStarJuge(mission, third), 3) << mission;
    EXPECT_EQ(info.getStarJuge(mission, third - 1), 2) << mission;
    EXPECT_EQ(info.getStarJuge(mission, 0), 0) << mission;
  }
  engine::AutoreleasePool::getInstance().drain();
}
