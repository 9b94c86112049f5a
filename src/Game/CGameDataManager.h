// CGameDataManager: holds the records of the game being prepared or played (strengthen items,
// running state, start parameters, mission progress, the current match, the recovery store and
// the generation parameters) for the whole process.
#pragma once

#include "Game/DataGameParamer.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataMatchGameRecover.h"
#include "Game/DataMissionLockInfo.h"
#include "Game/DataStrengthen.h"

class CGameDataManager {
 public:
  static CGameDataManager* getInst();
  virtual ~CGameDataManager() = default;

  virtual DataStrengthen* getDataStrengthen() { return &strengthen_; }
  virtual DataGamingInfo* getDataGamingInfo() { return &gamingInfo_; }
  virtual DataGameStartInfo* getDataGameStartInfo() { return &gameStartInfo_; }
  virtual DataMissionLockInfo* getDataMissionLockInfo() { return &missionLockInfo_; }
  virtual DataMatchGameInfo* getDataMatchGameInfo() { return &matchGameInfo_; }
  virtual DataMatchGameRecover* getDataMatchGameRecover() { return &matchGameRecover_; }
  virtual DataGameParamer* getDataGameParamer() { return &gameParamer_; }

  void init() {}

 private:
  // Loads the mission tip flags and the recovery file.
  CGameDataManager();
  DataStrengthen strengthen_;
  DataGamingInfo gamingInfo_;
  DataGameStartInfo gameStartInfo_;
  DataMissionLockInfo missionLockInfo_;
  DataMatchGameInfo matchGameInfo_;
  DataMatchGameRecover matchGameRecover_;
  DataGameParamer gameParamer_;
};
