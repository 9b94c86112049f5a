// DataMissionLockInfo: the player's mission progress (locked, open, best stars of each of the 31
// missions) and two one-time tip flags, with the star thresholds read from "mission_star.xml".
#pragma once

struct DataMissionLockInfo {
  static constexpr int kMissionCount = 31;
  static constexpr int kFirstStepMine = 31;   // settings key "missionLockFirstStepMine"
  static constexpr int kFirstWrongSign = 32;  // settings key "missionFirstWrongSign"

  // 0 … 30: −1 locked, 0 open without stars, 1 … 3 best stars; 31, 32: the one-time flags.
  int info[33] = {};

  // Reads only the two flags from the settings storage.
  void load();
  // Writes the 31 mission values and the two flags, then flushes the storage.
  void save();
  // Stars (0 … 3) that `score` earns on the zero-based `mission`; absent thresholds are 100, 200
  // and 300. The thresholds are read from the file on every call.
  int getStarJuge(int mission, int score) const;
  // The third star's threshold, 300 when absent (as for the star judge).
  int getThirdStarJuge(int mission) const;
  int getMaxUnlockIdx() const;
  void unLockNextMission(int mission);

  int getMissionValue(int mission) const;
  void setMissionValue(int mission, int value);
};
