// CGameManager: game states and their transitions (see CGameManager.h).
#include "app/CGameManager.h"

#include "Game/CGameDataManager.h"
#include "Game/DataGamingInfo.h"
#include "Public/Overlays.h"
#include "account/KeywordShieldMgr.h"
#include "app/CGameRecording.h"
#include "app/CGamingScence.h"
#include "app/CLogicNetSeam.h"
#include "app/CLogicScene.h"
#include "app/CLogoScene.h"
#include "app/CMatchReplay.h"
#include "app/CMenuScene.h"
#include "app/CSoundManager.h"
#include "app/Platform.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "net/DataCenter.h"
#include "net/EconomyRecords.h"
#include "net/MatchRecords.h"
#include "ui/game/CCollectionsManager.h"

namespace {
// A state change runs in a fixed order: the old game's recording, requests, overlays and sounds
// are ended, then the new layer is built inside a fresh scene, and only then is the running scene
// replaced. Game settings do not travel as arguments; the msg methods and checkNewHand write them
// into the shared start record, which the gaming scene reads. currentScene_ follows the newest
// layer and receives the pauses and messages sent through the manager.
constexpr int kTutorialMission = 98;
constexpr float kFadeSeconds = 0.5f;
}  // namespace

namespace {
// Lets forgetScene see whether a manager exists without making one through getInst.
CGameManager* createdManager = nullptr;
}

CGameManager* CGameManager::getInst() {
  static CGameManager* manager = [] {
    static CGameManager instance;
    createdManager = &instance;
    // Runs while the static above is still being initialised, so nothing called from init may come
    // back to getInst.
    instance.init();
    return &instance;
  }();
  return manager;
}

void CGameManager::init() {
  CCollectionsManager::getInst();
  KeywordShieldMgr::getInst()->load("word.txt");
}

void CGameManager::forgetScene(CGameSence* scene) {
  // The comparison matters during a change: the new layer is already current when the old one
  // leaves, and must not be cleared by it.
  if (createdManager && createdManager->currentScene_ == scene)
    createdManager->currentScene_ = nullptr;
}

void CGameManager::appRun() {
  DataCenter::setBool(kFlagNetworkFailureFatal, true);
  menuLayerId_ = -1;
  engine::Scene* scene = engine::Scene::create();
  // Set before the layer is created, so overlays raised while it is being built have a scene to go
  // onto.
  setIncomingScene(scene);
  CGameSence* layer = CLogicScene::create();
  if (layer) scene->addChild(layer);
  currentScene_ = layer;
  engine::Director::getInstance().runWithScene(scene);
  setIncomingScene(nullptr);
}

// While the flag is set this overrides any requested state, the menu included, and overwrites the
// shared start record. The flag itself is not cleared here.
CGameManager::eGameState CGameManager::checkNewHand(eGameState state) {
  if (!DataCenter::getBool(kFlagTutorialDue)) return state;
  DataGameStartInfo* start = CGameDataManager::getInst()->getDataGameStartInfo();
  start->startMode = eSM_Tutorial;
  start->missionIndex = kTutorialMission;
  return eGS_Gaming;
}

void CGameManager::changeState(eGameState state, int menuLayerId) {
  // Whatever comes next, a game being recorded ends here.
  CGameRecording::gameLeft();
  if (CLogicNetSeam* net = CLogicNetSeam::get()) net->clearOutstandingRequests();
  // Every overlay sits on the running scene, which is about to go: close them all now so that
  // none is left pointing into a freed scene.
  closeAllOverlays();

  // Stored before the layer is built, so the new scene can already read it through getMenuLayerId.
  menuLayerId_ = menuLayerId;
  CSoundManager::getInst()->stopAllSound();
  engine::Director& director = engine::Director::getInstance();
  // msgPauseGame may have left the engine paused, and the next scene has to run.
  if (director.isPaused()) director.resume();

  engine::Scene* scene = engine::Scene::create();
  // Overlays the new scene raises while it is built (its first request's waiting indicator)
  // go onto it, not onto the scene about to go.
  setIncomingScene(scene);
  Platform* platform = PlatformMgr::getInstance().getPlatform();
  platform->showToolbar(true);

  // Must come before the switch and the recording, since both depend on the state and start record
  // it may change.
  state = checkNewHand(state);
  CGameSence* layer = nullptr;
  switch (state) {
    case eGS_Logo:
      layer = CLogoScene::create();
      break;
    case eGS_Logic:
      CMissionsData::forceInstance();
      layer = CLogicScene::create();
      break;
    case eGS_Menu:
      layer = CMenuScene::create();
      break;
    case eGS_Gaming:
      platform->showToolbar(false);
      CGameRecording::gameStarting(*CGameDataManager::getInst()->getDataGameStartInfo());
      layer = CGamingScence::create();
      break;
  }
  if (!layer) {
    // The old scene goes on running and stays current, though its overlays are closed and its
    // sounds stopped.
    engine::log("CGameManager::changeState: the scene of state %d could not be built", state);
    setIncomingScene(nullptr);
    return;
  }
  scene->addChild(layer);
  currentScene_ = layer;
  // Uses the state after checkNewHand: a menu request turned into the tutorial fades for half a
  // second, while a real menu appears at once.
  director.replaceScene(scene, state == eGS_Menu ? 0.0f : kFadeSeconds);
  setIncomingScene(nullptr);
}

int CGameManager::boardMatchType(int kind) {
  static constexpr int kMatchTypeOfKind[] = {0, 4, 1, 2, 3};
  return kind >= 0 && kind < 5 ? kMatchTypeOfKind[kind] : -1;
}

void CGameManager::msgStartGame() {
  const int type = boardMatchType(TempGameResultData::instance()->gameMode);
  // An unknown kind gives -1 and leaves the match parameters as they were.
  if (type >= 0) CGameDataManager::getInst()->getDataGameParamer()->parseMatchType(type);
  // A match game is recorded from here to its match end, which carries the replay.
  CGameRecording::gameLeft();  // first: the two recordings share the clock
  CMatchReplay::gameStarting();
  changeState(eGS_Gaming, -1);
}

// The start record is untouched, so the same game is built again.
void CGameManager::msgRestartGame() { changeState(eGS_Gaming, -1); }
void CGameManager::msgValidMap() { changeState(eGS_Gaming, -1); }

void CGameManager::msgEditMap() {
  // Written before the change, because the gaming scene picks its view from this mode.
  CGameDataManager::getInst()->getDataGameStartInfo()->startMode = eSM_MapEditor;
  changeState(eGS_Gaming, -1);
}

void CGameManager::msgExitEditMap() { changeState(eGS_Menu, -1); }
void CGameManager::msgExitGame() { changeState(eGS_Menu, -1); }

void CGameManager::msgPauseGame() {
  engine::Director& director = engine::Director::getInstance();
  if (director.isPaused()) {
    director.resume();
  } else {
    director.pause();
  }
}

void CGameManager::pauseBySystem() {
  // There is no current scene before appRun or once the last layer has gone.
  if (currentScene_) currentScene_->pause();
}

void CGameManager::msgDispath(int type, void* data) {
  if (currentScene_) currentScene_->dispath(type, data);
}
