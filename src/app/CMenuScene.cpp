// CMenuScene: the menu state (see CMenuScene.h).
#include "app/CMenuScene.h"

#include "Game/CGameDataManager.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "net/DataCenter.h"

namespace {
// Players who have unlocked fewer missions than this start on the mission map.
constexpr int kMissionsBeforeRankChallenge = 8;
}  // namespace

bool CMenuScene::init() {
  if (!CGameSence::init()) return false;
  CSoundManager::getInst()->playMusic(CSoundManager::eMT_Menu);
  registerAsCurrent();
  CLayerManager* layers = CLayerManager::getInst();
  if (DataCenter::getBool(kFlagMapEditorBuild)) {
    layers->showUI(eLT_MapEditorEntry, true);
  } else if (int requested = CGameManager::getInst()->getMenuLayerId(); requested != -1) {
    layers->showUI(requested, true);
  } else if (CGameDataManager::getInst()->getDataMissionLockInfo()->getMaxUnlockIdx() <
             kMissionsBeforeRankChallenge) {
    layers->showUI(eLT_MissionSelect, true);
  } else {
    layers->showUI(eLT_RankChallenge, true);
  }
  return true;
}
