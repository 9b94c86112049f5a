// Mission progress and match recovery: star thresholds from "mission_star.xml", unlocking, the
// settings keys, and the recovery file round trip with its truncated and missing forms.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/CGameDataManager.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "tests/support/GameFiles.h"
#include "tests/support/LogCapture.h"

namespace {

class MissionRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    // The gaps are deliberate: mission 2 has no second threshold and mission 3 has none at all, so
    // the default stars come into play.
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
    // A threshold is reached when the score equals it: 499 gives no star in mission 1 and 500
    // gives the first.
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
  // Absent, the third threshold is the star judge's own 300, not 0: the target shown to the
  // player is the score that really earns three stars.
  EXPECT_EQ(info.getThirdStarJuge(2), 300);
  EXPECT_EQ(info.getStarJuge(2, info.getThirdStarJuge(2)), 3);
}

TEST_F(MissionRecords, ThresholdsAreReadAgainOnEveryCall) {
  DataMissionLockInfo info;
  // A score of 600 lies between 500 and 900 and earns one star. After the file is rewritten it
  // meets the new second threshold of 600, and the same object answers 2, so no threshold may be
  // cached.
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
  // The result is the 1-based number of the mission after the open ones: with only mission 1 open
  // it is 2.
  EXPECT_EQ(info.getMaxUnlockIdx(), 2);
  info.info[0] = 3;
  info.unLockNextMission(0);
  EXPECT_EQ(info.info[1], 0);
  // A mission already played keeps its stars; unlocking it again must not put it back to 0.
  info.info[1] = 2;
  info.unLockNextMission(0);
  EXPECT_EQ(info.info[1], 2);
  EXPECT_EQ(info.getMaxUnlockIdx(), 3);
  // Index 30 is the last mission, so the call must not write past it. The next call, from index
  // 29, is the one that opens it.
  info.unLockNextMission(30);  // there is no mission 32
  info.unLockNextMission(29);
  EXPECT_EQ(info.info[30], 0);
  for (int i = 0; i < DataMissionLockInfo::kMissionCount; ++i) info.info[i] = 1;
  // With all 31 missions open the result is 32, one more than there are missions, so it must not
  // be used as an index unchecked.
  EXPECT_EQ(info.getMaxUnlockIdx(), 32);
}

TEST_F(MissionRecords, MaxUnlockIndexCountsTheOpenRunFromMissionOne) {
  const struct {
    int openMissions;  // missions 1 … n open (stars 0 … 3), the rest locked
    int gap;           // a locked mission inside the run (0: none)
    int expected;
    const char* logged;
  } cases[] = {
      {0, 0, 1, "open=-1"},   {1, 0, 2, "open=0"},
      {5, 0, 6, "open=4"},    {7, 0, 8, "open=6"},  // the menu opens the mission list below 8
      {10, 4, 4, "open=2"},                         // a locked mission 4 ends the run
      {31, 0, 32, "open=30"},
  };
  for (const auto& c : cases) {
    DataMissionLockInfo info;
    for (int i = 0; i < DataMissionLockInfo::kMissionCount; ++i) {
      info.info[i] = i < c.openMissions ? i % 4 : -1;
    }
    // The gap is a mission number counted from 1, hence the index less one. With missions 1 to 10
    // open and 4 locked, the count stops there and gives 4, although later ones are open.
    if (c.gap > 0) info.info[c.gap - 1] = -1;
    testing_support::LogCapture log;
    EXPECT_EQ(info.getMaxUnlockIdx(), c.expected) << c.openMissions;
    // Compares the whole log, so the call must write exactly one line; it names the last open
    // index, two less than the result.
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.logged}) << c.openMissions;
  }
}

TEST_F(MissionRecords, SaveWritesEveryMissionAndLoadReadsOnlyTheFlags) {
  DataMissionLockInfo info;
  info.info[4] = 2;
  info.info[DataMissionLockInfo::kFirstStepMine] = 1;
  info.save();
  // Settings are read again from storage, so the values checked next were really written by save()
  // and are not just held in memory.
  engine::Settings::getInstance().reload();
  // The keys count from 1 with two digits, so index 4 is stored under 05.
  EXPECT_EQ(engine::Settings::getInstance().getInt("missionLockInfo05"), 2);
  EXPECT_EQ(engine::Settings::getInstance().getInt("missionLockFirstStepMine"), 1);
  DataMissionLockInfo loaded;
  loaded.load();
  EXPECT_EQ(loaded.info[DataMissionLockInfo::kFirstStepMine], 1);
  EXPECT_EQ(loaded.info[DataMissionLockInfo::kFirstWrongSign], 0);
  // The stars were saved but load() does not bring them back; only the tutorial flags return from
  // the settings.
  EXPECT_EQ(loaded.info[4], 0);
}

TEST_F(MissionRecords, RecoveryUnitsSurviveARestart) {
  CGameDataManager* manager = CGameDataManager::getInst();
  // Slot 1 and the running state are filled first, because restore() stores a snapshot of the
  // manager's live records.
  manager->getDataStrengthen()->strengthen(1, static_cast<eStrengthenType>(7));
  DataGamingInfo* gaming = manager->getDataGamingInfo();
  gaming->score = 4321;
  gaming->lives = 2;
  gaming->isInterrupted = true;
  DataMatchGameRecover* recover = manager->getDataMatchGameRecover();
  // The arguments are the match, the value recover() later returns, and the roll count. A roll
  // count of -1 is stored as 0.
  recover->restore(77, 1, -1);
  recover->restore(12, 0, 3);

  // A second object reads the file, as the game would after a restart.
  DataMatchGameRecover again;
  again.load();
  ASSERT_EQ(again.units.size(), 2u);
  EXPECT_EQ(again.getRecoverUnit(77).rollCount, 0);
  EXPECT_EQ(again.getRecoverUnit(12).rollCount, 3);

  // The live records are wiped and the store is replaced by the loaded one, so what recover()
  // brings back can have come from the file alone.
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
  // A match that was never stored is told apart from the stored values 0 and 1 by -1.
  EXPECT_EQ(recover->recover(5), -1);

  recover->remove(77);
  // A new object is loaded to show that remove() updates the file and not just the units in
  // memory.
  DataMatchGameRecover afterRemove;
  afterRemove.load();
  EXPECT_EQ(afterRemove.units.count(77), 0u);
  EXPECT_EQ(afterRemove.units.count(12), 1u);
}

TEST_F(MissionRecords, TruncatedRecoveryFileLoadsItsWholeUnits) {
  DataMatchGameRecover store;
  store.restore(1, 1, 0);
  store.restore(2, 1, 0);
  store.restore(3, 1, 0);
  const std::string whole = *engine::FileUtils::readFile(DataMatchGameRecover::filePath());
  // The file is a count of 4 bytes followed by 92 bytes for each unit, here 280 in all.
  ASSERT_EQ(whole.size(), 4u + 3 * 92);
  const struct {
    size_t bytes;
    size_t units;
  } cases[] = {
      {4 + 2 * 92 + 46, 2},  // the count says 3; half of the third is there
      {4 + 92 - 1, 0},
      {4, 0},
      {3, 0},  // not even the count
      {0, 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(DataMatchGameRecover::filePath(),
                                                       whole.substr(0, c.bytes)));
    DataMatchGameRecover loaded;
    loaded.load();
    EXPECT_EQ(loaded.units.size(), c.units) << c.bytes;
    // Units are stored in increasing match order, so match 1 is the first to survive a cut;
    // without it the answer is -1.
    EXPECT_EQ(loaded.recover(1), c.units > 0 ? 1 : -1) << c.bytes;
  }

  engine::FileUtils::removeFile(DataMatchGameRecover::filePath());
  DataMatchGameRecover missing;
  missing.load();
  EXPECT_TRUE(missing.units.empty());
  // Asking for an unknown match gives a blank unit: its strengthen record equals a new one in all
  // 13 bytes and the match number is 0.
  const DataMatchGameRecover::tagRecoverUnit none = missing.getRecoverUnit(9);
  DataStrengthen fresh;
  EXPECT_EQ(std::memcmp(none.strengthen, &fresh, 13), 0);
  EXPECT_EQ(none.matchId, 0);
}

TEST_F(MissionRecords, RecoveryFileIsWrittenWholeWithZeroPadding) {
  DataMatchGameRecover store;
  // Match 9 is stored before match 4 so that the order in the file shows sorting and not the order
  // of the calls.
  store.restore(9, 1, 2);
  store.restore(4, 0, 0);
  const std::string bytes = *engine::FileUtils::readFile(DataMatchGameRecover::filePath());
  ASSERT_EQ(bytes.size(), 4u + 2 * 92);
  // The count is a little-endian 32-bit number. The length is given explicitly because the string
  // would otherwise end at the first zero byte.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x02\0\0\0", 4));
  // Units in increasing match order, each with three zero bytes after the strengthen record.
  EXPECT_EQ(bytes[4], 4);
  EXPECT_EQ(bytes[4 + 92], 9);
  // The roll count follows 8 bytes into the unit.
  EXPECT_EQ(bytes[4 + 92 + 8], 2);
  // The strengthen record starts at byte 12 of a unit and is 13 bytes long, so the padding fills
  // bytes 25 to 27 and the running state starts at 28.
  for (size_t unit : {4u, 4u + 92}) EXPECT_EQ(bytes.substr(unit + 25, 3), std::string(3, '\0'));
  // No temporary file is left beside it.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(engine::FileUtils::getInstance().getWritablePath())) {
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST_F(MissionRecords, RestoredValuesAreClamped) {
  DataMatchGameRecover store;
  store.restore(1, 1, 0);
  store.restore(2, 1, 0);
  // A valid file is written first and then changed byte by byte, so that its size and count stay
  // right and only the values are out of range.
  std::string bytes = *engine::FileUtils::readFile(DataMatchGameRecover::filePath());
  const size_t gaming = 28;  // the running state inside a unit
  const size_t lives = gaming + offsetof(DataGamingInfo, lives);
  const size_t flags = gaming + offsetof(DataGamingInfo, isInterrupted);
  // Unit 1: 7 lives and flag bytes of 5; unit 2: −2 lives.
  bytes[4 + lives] = 7;
  for (size_t i = 0; i < 4; ++i) bytes[4 + flags + i] = 5;
  // The changed flag is the last of the record's 13 bytes, after the slots, so it sits at offset
  // 12 inside the record.
  bytes[4 + 12 + 12] = 9;  // the strengthen record's changed flag
  bytes[4 + 12 + 4] = 99;  // slot 1 holds no item there is
  // The bytes FE FF FF FF are -2 in little-endian order, which has to come back as 0 lives.
  for (size_t i = 0; i < 4; ++i)
    bytes[4 + 92 + lives + i] = static_cast<char>(i == 0 ? 0xFE : 0xFF);
  ASSERT_TRUE(engine::FileUtils::writeFileAtomically(DataMatchGameRecover::filePath(), bytes));
  DataMatchGameRecover loaded;
  loaded.load();
  CGameDataManager* manager = CGameDataManager::getInst();
  DataGamingInfo* info = manager->getDataGamingInfo();
  ASSERT_EQ(loaded.recover(1), 1);
  EXPECT_EQ(info->lives, 3);
  // The flags are looked at as raw bytes, because a bool holding 5 could still compare as true;
  // after recovery each byte must be exactly 1.
  const auto* live = reinterpret_cast<const unsigned char*>(info);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(live[offsetof(DataGamingInfo, isInterrupted) + i], 1) << i;
  }
  EXPECT_TRUE(manager->getDataStrengthen()->changed);
  EXPECT_EQ(manager->getDataStrengthen()->getStrengthenId(1), eST_Empty);
  ASSERT_EQ(loaded.recover(2), 1);
  EXPECT_EQ(info->lives, 0);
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

// This case stands outside the fixture, whose own "mission_star.xml" would hide the shipped one,
// and therefore drains the pool itself.
TEST(MissionStarsShipped, EveryMissionHasThreeRisingThresholds) {
  testing_support::GameFiles files;
  DataMissionLockInfo info;
  for (int mission = 0; mission < DataMissionLockInfo::kMissionCount; ++mission) {
    const int third = info.getThirdStarJuge(mission);
    ASSERT_GT(third, 300) << mission;  // a real threshold, not the default
    EXPECT_EQ(info.getStarJuge(mission, third), 3) << mission;
    // One point below the third threshold must still give two stars, which shows that the second
    // lies below the third; no stars at 0 shows that the first lies above 0.
    EXPECT_EQ(info.getStarJuge(mission, third - 1), 2) << mission;
    EXPECT_EQ(info.getStarJuge(mission, 0), 0) << mission;
  }
  engine::AutoreleasePool::getInstance().drain();
}
