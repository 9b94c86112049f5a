// CGameDataManager: the singleton and its loading on first use.
#include "Game/CGameDataManager.h"

CGameDataManager* CGameDataManager::getInst() {
  static CGameDataManager* instance = [] {
    // Lives for the whole process, like every manager of the game.
    static CGameDataManager manager;
    manager.init();
    return &manager;
  }();
  return instance;
}

CGameDataManager::CGameDataManager() {
  missionLockInfo_.load();
  matchGameRecover_.load();
}
