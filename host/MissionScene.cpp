// MissionScene: a mission started from the host (see MissionScene.h).
#include "host/MissionScene.h"

#include "Game/CGameDataManager.h"
#include "Game/CSingleGameView.h"
#include "app/CGameManager.h"
#include "app/CGamingScence.h"
#include "app/CMatchReplay.h"
#include "app/CReplayPlayer.h"
#include "app/LayerIds.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "host/Autoplayer.h"
#include "tables/LogicTableMgr.h"

namespace host {

// Starts a mission or a replay by filling the shared CGameDataManager records and then switching
// the game's state. The runners first prepare tables and search paths and give the Director an
// empty scene. A recorded mission takes the same road as a played one, while a match board has its
// records put back and starts through msgStartGame. The query functions read the same shared
// records and the current scene, so they describe whichever game was started last.
void startMission(int mission, bool autoplay) {
  // The empty observer is passed on as well, so it replaces one set for an earlier mission.
  startMission(mission, autoplay ? CGamingScence::ViewObserver(attachAutoplayer)
                                 : CGamingScence::ViewObserver());
}

void startMission(int mission, CGamingScence::ViewObserver observer) {
  CGameDataManager* data = CGameDataManager::getInst();
  DataGameStartInfo* start = data->getDataGameStartInfo();
  start->startMode = eSM_SingleMission;
  // The start data counts from zero: mission 1 is stored as 0, mission 99 as 98.
  start->missionIndex = mission - 1;
  data->getDataGamingInfo()->reset();
  // Has to be in place before the state changes, or a board could be built without the observer
  // hearing of it.
  CGamingScence::setViewObserver(std::move(observer));
  CGameManager::getInst()->changeState(CGameManager::eGS_Gaming, -1);
}

// Null without a current scene, without a child under the tag, or when that child is of another
// class.
CSingleGameView* missionView() {
  CGameSence* scene = CGameManager::getInst()->getCurrentScene();
  return scene != nullptr ? dynamic_cast<CSingleGameView*>(scene->getChildByTag(eLT_GameView))
                          : nullptr;
}

bool missionEnded() { return CGameDataManager::getInst()->getDataGamingInfo()->isFinished; }

// False both during play and after a loss; missionEnded tells the two apart.
bool missionWon() {
  const DataGamingInfo* info = CGameDataManager::getInst()->getDataGamingInfo();
  return info->isFinished && info->result > 0;
}

bool runMissionScene(int mission, bool autoplay) {
  return runMissionScene(mission, autoplay ? CGamingScence::ViewObserver(attachAutoplayer)
                                           : CGamingScence::ViewObserver());
}

void prepareMissionData() {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  if (files.getSearchPaths().empty()) {
    files.setSearchPaths({"Pictures", "PicturesLang/Simple", "Fonts/Simple", "music", "Config",
                          "Config/Simple", "MissionData"});
  }
  // The game loads them as it starts; a board played without them pays no prop its points.
  LogicTableMgr::getInstance()->load();
}

bool runMissionScene(int mission, CGamingScence::ViewObserver observer) {
  prepareMissionData();
  engine::Director::getInstance().runWithScene(engine::Scene::create());
  startMission(mission, std::move(observer));
  return CGameManager::getInst()->getCurrentScene() != nullptr;
}

}  // namespace host

namespace host {

bool runReplayScene(CReplayPlayer& player) {
  // Holds `player` by reference and stays set after this function returns, so the player must
  // outlive the boards built under it.
  auto observer = [&player](CBaseUI* view) { player.attachTo(view); };
  const CReplayRecord& record = player.record();
  if (!record.hasMatch) {
    player.start();
    return runMissionScene(record.mission, observer);
  }
  prepareMissionData();
  engine::Director::getInstance().runWithScene(engine::Scene::create());
  // The records first: the tools they set refill the bags with numbers drawn before the seed,
  // as the recording's were. Every request is answered by its recorded reply.
  CMatchReplay::setRecordingEnabled(false);
  CMatchReplay::apply(record.match);
  CGameDataManager* data = CGameDataManager::getInst();
  data->getDataGameStartInfo()->startMode = eSM_MatchBoard;
  data->getDataGamingInfo()->reset();
  // Comes after the records and before the game starts, so that the board draws from the recorded
  // seed.
  player.start();
  CGamingScence::setViewObserver(observer);
  CGameManager::getInst()->msgStartGame();
  return CGameManager::getInst()->getCurrentScene() != nullptr;
}

}  // namespace host
