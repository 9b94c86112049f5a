// CSingleGameView: start, win check, time purchase, loss and scrolling of a mission (see
// CSingleGameView.h).
#include "Game/CSingleGameView.h"

#include <algorithm>
#include <memory>

#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Game/CNodeMissionData.h"
#include "Public/UIHelpers.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CUMengManager.h"
#include "engine/core/Log.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"

namespace {

// Runs one mission from loading its board to a single outcome. init loads the board and schedules
// gameStart, which starts the repeating win check; update scrolls the window, and dispath handles
// the end of the clock, a revive and giving up. The win and loss paths meet in isDecided:
// passHandled rises as soon as a win is noticed, isFinished once either outcome is recorded. A win
// goes through checkOutGamePass, doPassOverAction and passOver, a loss through gameOver alone.
constexpr const char* kPassCheckTimer = "checkOutGamePass";
constexpr int kSoundRevive = 19;
// Losing every life ends a mission: more revives than the board ever grants are counted as used.
constexpr int kNoMineRevives = 10;

DataGamingInfo* gamingInfo() { return CGameDataManager::getInst()->getDataGamingInfo(); }

}  // namespace

bool CSingleGameView::init() {
  if (!CNodeView::init()) return false;
  clearFlagsOfLastGame();
  CGameDataManager::getInst()->getDataStrengthen()->reset();
  hudLayerId = eLT_MissionHud;
  passHandled = false;
  addBackground();
  boardLoaded_ = loadBoard();
  if (!boardLoaded_) {
    // Nothing to play: an empty board would count as won. Back to the mission list instead.
    engine::log("load map data error!!!\n");
    // The change of state waits for the scheduler, so init can still return a complete view to its
    // caller; hasBoard() tells that caller there is no board.
    scheduleOnce(
        [](float) {
          CGameManager::getInst()->changeState(CGameManager::eGS_Menu, eLT_MissionSelect);
        },
        "leaveMission", 0);
    return true;
  }
  initGameView(CNodeData::getInst()->width);
  setTouchEnabled(true);
  scheduleUpdate();
  enableAutoTips();
  lostControll();
  DataGamingInfo* info = gamingInfo();
  info->mineRevives = kNoMineRevives;
  info->isTimedGame = true;
  scheduleOnce([this](float dt) { gameStart(dt); }, "gameStart", 0.1f);
  return true;
}

bool CSingleGameView::loadBoard() {
  // The file name takes the one-based number padded to two digits: missionIndex 4 opens
  // mission05.dat. A map that can't be created and one the board refuses both give false, and init
  // treats them alike.
  const std::unique_ptr<CNodeMissionData> map =
      CNodeMissionData::createWithFileName(strFormat("mission%02d.dat", missionNumber()).c_str());
  return map != nullptr && CNodeData::getInst()->createMapWithData(*map);
}

int CSingleGameView::missionNumber() const {
  return CGameDataManager::getInst()->getDataGameStartInfo()->missionIndex + 1;
}

void CSingleGameView::onExit() {
  stopTimedProps(false);
  CNodeView::onExit();
}

void CSingleGameView::enableAutoTips() { setTipIntervals(1, 4, -1); }

void CSingleGameView::gameStart(float) {
  CUMengManager::getInstance()->getFunc()->startLevel(missionNumber());
  schedule([this](float dt) { checkOutGamePass(dt); }, kPassCheckTimer, kPassCheckSeconds);
  sendToHud(kMsgGameStart);
}

// passHandled covers the half second between noticing the win and passOver setting isFinished.
// Without it a loss or the end of the clock could still be accepted in that gap.
bool CSingleGameView::isDecided() const { return passHandled || gamingInfo()->isFinished; }

void CSingleGameView::checkOutGamePass(float) {
  // Nothing is lost by skipping a check while rows scroll: the timer keeps repeating, so the next
  // tick looks again.
  if (popping || isDecided() || !CNodeData::getInst()->checkPassOver()) return;
  passHandled = true;
  // A won board ends invincibility and fast removal at once.
  stopTimedProps();
  lostControll();
  unschedule(kPassCheckTimer);
  scheduleOnce([this](float dt) { doPassOverAction(dt); }, "doPassOverAction", 0.5f);
}

void CSingleGameView::doPassOverAction(float) {
  CNodeData* board = CNodeData::getInst();
  int rows = board->blockRows;
  // The whole board counts as removed, including the rows still in view when it was won.
  gamingInfo()->rowsRemoved = rows;
  EventCenter::post(kEventScrolled, &rows);
  passOver();
}

void CSingleGameView::passOver() {
  CNodeView::passOver();
  DataGamingInfo* info = gamingInfo();
  // A win with three or more lives left scores 2, with fewer 1; gameOver records 0 for a loss.
  info->result = info->lives >= 3 ? 2 : 1;
  info->isFinished = true;
  EventCenter::post(kEventMissionPassed);
  CLayerManager::getInst()->lostControll(hudLayerId);
  lostControll();
  CUMengManager::getInstance()->getFunc()->finishLevel(missionNumber());
}

void CSingleGameView::gameOver() {
  // The last mine dug with the last life can also win the board: the first outcome stands.
  if (isDecided()) return;
  CNodeView::gameOver();
  stopTimedProps();
  unschedule(kPassCheckTimer);
  CLayerManager* layers = CLayerManager::getInst();
  layers->lostControll(hudLayerId);
  lostControll();
  DataGamingInfo* info = gamingInfo();
  // The result and the finished flag are written before the event is posted, so a listener already
  // reads the final state. passOver keeps the same order.
  info->result = 0;
  info->isFinished = true;
  EventCenter::post(kEventMissionFailed);
  layers->showUI(eLT_MissionResult, true, 10);
  CUMengManager::getInstance()->getFunc()->failLevel(missionNumber());
}

void CSingleGameView::dispath(int type, void* data) {
  DataGamingInfo* info = gamingInfo();
  switch (type) {
    case kMsgTimeOver:
      if (isDecided()) return;
      // The first expiry raises timeRevives to 1 as the offer is shown, whether or not it is
      // accepted, so a second expiry ends the mission.
      if (info->timeRevives > 0) {
        gameOver();
        return;
      }
      CLayerManager::getInst()->lostControll(hudLayerId);
      lostControll();
      CLayerManager::getInst()->showUI(eLT_Relive, true, 100);
      info->isInterrupted = true;
      ++info->timeRevives;
      break;
    case kMsgRevive:
      if (isDecided()) return;
      playSound(kSoundRevive);
      info->isInterrupted = false;
      info->isOutOfLives = false;
      // The message may carry a pointer to an int, the time to add; a null pointer revives without
      // changing the clock.
      if (data != nullptr) info->timeLeft += *static_cast<int*>(data);
      CLayerManager::getInst()->onControll(hudLayerId);
      onControll();
      sendToHud(kMsgReviveDone);
      break;
    case kMsgGiveUp:
      // No check is needed here, because gameOver itself ignores a game that is already decided.
      gameOver();
      break;
    default:
      CNodeView::dispath(type, data);
      break;
  }
}

void CSingleGameView::update(float dt) {
  CNodeView::update(dt);
  CNodeData* board = CNodeData::getInst();
  const int top = board->topRow;
  if (popping || top >= board->blockRows) return;
  translateCheck(top);
  const int complete = popUpCheck(top);
  // The window stops once the board's last row is in view.
  if (complete < 3 || pendingEffects > 0 || top + visibleRows >= board->blockRows) return;
  // Two of the complete rows stay in view, unless the end of the board allows less scrolling. With
  // 20 rows, 9 visible, top 8 and complete 6, min(4, 3) scrolls 3 rows; top becomes 11 and the
  // test above then stops any more. That test also guarantees at least 1 here.
  popRows = std::min(complete - 2, board->blockRows - top - visibleRows);
  gameAreaPopUp();
  board->topRow = top + popRows;
  extraRewards(board->topRow);
}
