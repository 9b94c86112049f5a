// DataMissionLockInfo: mission progress kept in the settings storage and the star thresholds of
// "mission_star.xml".
#include "Game/DataMissionLockInfo.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/PropertyList.h"
#include "engine/io/Settings.h"

namespace {

const char* const kFirstStepMineKey = "missionLockFirstStepMine";
const char* const kFirstWrongSignKey = "missionFirstWrongSign";

const char* const kStarFile = "mission_star.xml";

std::string starKey(int mission, int star) {
  char key[32];
  std::snprintf(key, sizeof key, "mission%02d_%02d", mission + 1, star);
  return key;
}

// The threshold of `star` (1 … 3) on `mission`; an absent key counts as 100, 200 or 300.
int starThreshold(const engine::Dictionary* thresholds, int mission, int star) {
  static const int kDefaults[3] = {100, 200, 300};
  const std::string key = starKey(mission, star);
  return thresholds->hasKey(key) ? std::atoi(thresholds->valueForKey(key).c_str())
                                 : kDefaults[star - 1];
}

}  // namespace

int DataMissionLockInfo::getStarJuge(int mission, int score) const {
  // Read on every call so that a changed file counts at once; the dictionary is autoreleased.
  const engine::Dictionary* thresholds = engine::PropertyList::dictionaryFromFile(kStarFile);
  int stars = 0;
  for (int star = 1; star <= 3; ++star) {
    if (score >= starThreshold(thresholds, mission, star)) ++stars;
  }
  return stars;
}

int DataMissionLockInfo::getThirdStarJuge(int mission) const {
  // The same default as the star judge: the target shown is the score that earns three stars.
  return starThreshold(engine::PropertyList::dictionaryFromFile(kStarFile), mission, 3);
}

void DataMissionLockInfo::load() {
  engine::Settings& settings = engine::Settings::getInstance();
  info[kFirstStepMine] = settings.getInt(kFirstStepMineKey, 0);
  info[kFirstWrongSign] = settings.getInt(kFirstWrongSignKey, 0);
}

void DataMissionLockInfo::save() {
  engine::Settings& settings = engine::Settings::getInstance();
  char key[32];
  for (int i = 0; i < kMissionCount; ++i) {
    std::snprintf(key, sizeof key, "missionLockInfo%02d", i + 1);
    settings.setInt(key, info[i]);
  }
  settings.setInt(kFirstStepMineKey, info[kFirstStepMine]);
  settings.setInt(kFirstWrongSignKey, info[kFirstWrongSign]);
  settings.flush();
}

int DataMissionLockInfo::getMaxUnlockIdx() const {
  int open = 0;
  while (open < kMissionCount && info[open] >= 0) ++open;
  engine::log("open=%d\n", open - 1);
  return open + 1;
}

void DataMissionLockInfo::unLockNextMission(int mission) {
  const int next = mission + 1;
  if (next >= 0 && next <= kMissionCount - 1 && info[next] == -1) info[next] = 0;
}

int DataMissionLockInfo::getMissionValue(int mission) const {
  return mission >= 0 && mission < kMissionCount ? info[mission] : -1;
}

void DataMissionLockInfo::setMissionValue(int mission, int value) {
  if (mission >= 0 && mission < kMissionCount) info[mission] = value;
}
