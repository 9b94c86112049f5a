// CGamingScence: the gaming state (see CGamingScence.h).
#include "app/CGamingScence.h"

#include "Game/CEditView.h"
#include "Game/CGameDataManager.h"
#include "Game/CMatchGameView.h"
#include "Game/CNodeData.h"
#include "Game/CSingleGameView.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "engine/io/FileUtils.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"
#include "tutorial/CTutorialView.h"

namespace {

// The display stands above the game view (z-order 0), which is added after it.
constexpr int kHudZOrder = 1;

// Built on first use, so a factory can be set at any time before the view is made. Left empty, it
// hands the choice to createGameView.
CGamingScence::ViewFactory& viewFactory() {
  static CGamingScence::ViewFactory factory;
  return factory;
}

// The game view of a start mode.
CBaseUI* createGameView(int startMode, int missionIndex, bool tutorial) {
  switch (startMode) {
    case eSM_SingleMission:
      // A mission with its own script file is played in the tutorial view, though its start mode
      // stays that of a normal mission.
      if (tutorial) return CTutorialView::create();
      return CSingleGameView::create();
    case eSM_MatchBoard:
      return CMatchGameView::create();
    case eSM_MapEditor:
      return CEditView::create();
    case eSM_Tutorial:
      return CTutorialView::create();
    default:
      return nullptr;
  }
}

CGamingScence::ViewObserver& viewObserver() {
  static CGamingScence::ViewObserver observer;
  return observer;
}

}  // namespace

void CGamingScence::setViewObserver(ViewObserver observer) { viewObserver() = std::move(observer); }

void CGamingScence::setViewFactory(ViewFactory factory) { viewFactory() = std::move(factory); }

bool CGamingScence::init() {
  if (!CGameSence::init()) return false;
  // Comes before showUI, because screens are added to the layer registered as current.
  registerAsCurrent();
  // Only the loading screen is shown here; the game view waits for message -1 in dispath.
  CLayerManager::getInst()->showUI(eLT_GameLoading, true);
  return true;
}

void CGamingScence::pause() {
  // A finished game has nothing left to pause, so no event is posted.
  if (!CGameDataManager::getInst()->getDataGamingInfo()->isFinished) {
    EventCenter::post(kEventSystemPause);
  }
}

void CGamingScence::dispath(int type, void* data) {
  // Message -1 builds the game, 0 opens the pause menu, and other types are ignored.
  if (type == -1) {
    buildGameView();
  } else if (type == 0) {
    CGameDataManager::getInst()->getDataGamingInfo()->isInterrupted = true;
    // The board's timed props wait under the pause menu.
    DataCenter::setBool(kFlagPaused, true);
    CLayerManager* layers = CLayerManager::getInst();
    // The display and the board give up control before the pause menu appears, so touches meant
    // for the menu do not also act on them.
    layers->lostControll(eLT_MissionHud);
    layers->lostControll(eLT_GameView);
    layers->showUI(eLT_MissionPause, true);
  }
}

void CGamingScence::buildGameView() {
  CGameDataManager* data = CGameDataManager::getInst();
  const DataGameStartInfo* start = data->getDataGameStartInfo();
  CSoundManager* sound = CSoundManager::getInst();
  CLayerManager* layers = CLayerManager::getInst();
  bool tutorial = false;
  switch (start->startMode) {
    case eSM_SingleMission: {
      sound->playMusic(CSoundManager::eMT_Mission);
      // Cleared before the display is shown, so it does not start from the previous game's values.
      data->getDataGamingInfo()->reset();
      layers->showUI(eLT_MissionHud, true, kHudZOrder);
      CNodeData::getInst()->reset();
      // The index counts from zero and the file names from one: index 4 looks for
      // mission_script05.txt.
      std::string script = strFormat("mission_script%02d.txt", start->missionIndex + 1);
      tutorial = engine::FileUtils::getInstance().isFileExist(script);
      break;
    }
    case eSM_MatchBoard:
      sound->playMusic(CSoundManager::eMT_Match);
      data->getDataGamingInfo()->reset();
      layers->showUI(eLT_MatchHud, true, kHudZOrder);
      break;
    // The editor starts without music, a display or a reset of the game's data.
    case eSM_MapEditor:
      break;
    case eSM_Tutorial:
      sound->playMusic(CSoundManager::eMT_Mission);
      data->getDataGamingInfo()->reset();
      CNodeData::getInst()->reset();
      break;
    default:
      // An unknown mode adds no view, so the scene stays as init left it.
      return;
  }
  const ViewFactory& factory = viewFactory();
  // A factory that is set replaces the built-in choice entirely, and is told whether a script was
  // found.
  CBaseUI* view = factory ? factory(start->startMode, start->missionIndex, tutorial)
                          : createGameView(start->startMode, start->missionIndex, tutorial);
  if (!view) return;
  // The tag is the same id that dispath uses to take control from the view.
  addChild(view, 0, eLT_GameView);
  // Called after the view is attached, so the observer finds it already in the scene.
  if (const ViewObserver& observer = viewObserver()) observer(view);
}
