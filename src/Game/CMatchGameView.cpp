// CMatchGameView: start, scrolling, growing and dropping of the endless board, and its end (see
// CMatchGameView.h).
#include "Game/CMatchGameView.h"

#include <vector>

#include "Game/CBaseNode.h"
#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Public/CClipLayer.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "net/DataCenter.h"
#include "net/EventCenter.h"

namespace {

constexpr const char* kCleanUpTimer = "updateAreaViewData";

DataGameParamer& currentParamer() { return *CGameDataManager::getInst()->getDataGameParamer(); }

}  // namespace

bool CMatchGameView::init() {
  if (!CNodeView::init()) return false;
  clearFlagsOfLastGame();
  hudLayerId = eLT_MatchHud;
  setTipIntervals(1, 4, -1);
  addBackground();
  const DataGameParamer& paramer = currentParamer();
  CNodeData* board = CNodeData::getInst();
  board->reset();
  board->timeItemsLeft = paramer.getMaxTime();
  board->wordItemsLeft = paramer.getMaxFont();
  board->createEmptyMap(paramer.getBoardWidth(), paramer.getRowUnit());
  board->fillWithParamer(paramer);
  initGameView(board->width);
  extendFor(0);
  setTouchEnabled(true);
  scheduleUpdate();
  schedule([this](float dt) { updateAreaViewData(dt); }, kCleanUpTimer, kCleanUpSeconds);
  lostControll();
  return true;
}

void CMatchGameView::onExit() {
  stopTimedProps(false);
  CNodeView::onExit();
}

void CMatchGameView::update(float dt) {
  CNodeView::update(dt);
  const int rows = rowsReadyToPop();
  if (rows == 0) return;
  popRows = rows;
  CNodeData* board = CNodeData::getInst();
  const int top = board->topRow + popRows;
  extendFor(top);
  gameAreaPopUp();
  board->topRow = top;
  extraRewards(top);
}

void CMatchGameView::extendFor(int top) {
  const CNodeData* board = CNodeData::getInst();
  while (top > board->extendRow || top + visibleRows > board->totalRows) {
    if (!extendMap()) return;
  }
}

bool CMatchGameView::extendMap() {
  CNodeData* board = CNodeData::getInst();
  const int lastRow = board->totalRows - 1;
  board->extendMap(currentParamer());
  if (board->totalRows == lastRow + 1) return false;
  logicGameView(nextCellPos);
  // The last row of the previous block is recomputed too: its lower neighbours are new, so a
  // digit may now show where there was ground.
  for (int column = 0; column < board->width; ++column) {
    tagNodeData* cell = board->getNodeData({column, lastRow});
    if (cell == nullptr || cell->node == nullptr || cell->type == eNT_Mine) continue;
    cell->node->faceType = cell->type;
    cell->node->itemType = cell->itemType;
    cell->node->digit = cell->digit;
    if (cell->isOpened) cell->node->open(false);
  }
  return true;
}

void CMatchGameView::updateAreaViewData(float) {
  CNodeData* board = CNodeData::getInst();
  // A fast scroll passes several blocks between two clean-ups: every block far out of sight
  // goes, or the board would grow without bound.
  while (board->topRow >= board->dropRow) {
    const int removed = board->removedRows;
    board->clearInvalidData();
    if (board->removedRows == removed) break;
  }
  removeSpritesOutOfSight();
}

bool CMatchGameView::isOutOfSight(const engine::Node* node) const {
  return node->getPositionY() + clipLayer->getPositionY() / scale_ > kOutOfSightY;
}

void CMatchGameView::removeSpritesOutOfSight() {
  if (clipLayer == nullptr || boardLayer == nullptr) return;
  CNodeData* board = CNodeData::getInst();
  const std::vector<engine::Node*> sprites = boardLayer->getChildren();
  for (engine::Node* child : sprites) {
    if (!isOutOfSight(child)) continue;
    if (auto* node = dynamic_cast<CBaseNode*>(child)) {
      // Its animation's callback is still due (a mine cleared with its row during a fast
      // scroll): the sprite goes at a later clean-up.
      if (node->isHeldBusy()) continue;
      // No cell may keep pointing at a freed sprite.
      if (tagNodeData* cell = board->getNodeData(node->coordinate); cell && cell->node == node) {
        cell->node = nullptr;
      }
      for (engine::Node* overlay : {static_cast<engine::Node*>(node->flowerSprite.get()),
                                    static_cast<engine::Node*>(node->mushroomSprite.get()),
                                    static_cast<engine::Node*>(node->directionSprite.get())}) {
        if (overlay != nullptr) overlay->removeFromParent();
      }
      node->flowerSprite.reset();
      node->mushroomSprite.reset();
      node->directionSprite.reset();
    }
    child->removeFromParent();
  }
  const std::vector<engine::Node*> others = clipLayer->getChildren();
  for (engine::Node* child : others) {
    // The board layer holds the rows in play; the hint pointer and the water drop are reused.
    if (child == boardLayer || child == tipPointer || child->getTag() == kWaterDropTag) continue;
    // An effect still playing removes itself when it ends, after its callback.
    if (!isOutOfSight(child) || child->getNumberOfRunningActions() > 0) continue;
    child->removeFromParent();
  }
}

void CMatchGameView::gameOver() {
  DataGamingInfo* info = CGameDataManager::getInst()->getDataGamingInfo();
  // The clock and the last life may run out together: the match ends once.
  if (info->isFinished) return;
  CSoundManager::getInst()->stopMusic();
  stopTimedProps();
  info->isFinished = true;
  lostControll();
  EventCenter::post(kEventMatchOver);
  setTouchEnabled(false);
  CLayerManager::getInst()->lostControll(hudLayerId);
}
