// BoardScene: the host's board scene (see BoardScene.h).
#include "host/BoardScene.h"

#include "Game/CBaseNode.h"
#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Game/CNodeView.h"
#include "app/CLayerManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/Sprite.h"
#include "net/DataCenter.h"

namespace host {

namespace {

// A primary generated board with every prop and item drawn now and then.
DataGameParamer previewParamer() {
  DataGameParamer paramer;
  paramer.setIntValue(0, 7);
  paramer.setIntValue(5, 14);
  paramer.setIntValue(6, 6);
  paramer.setIntValue(DataGameParamer::kFloorBase, 2);
  paramer.setFloatValue(DataGameParamer::kFloorDivisor, 2.0f);
  paramer.setIntValue(DataGameParamer::kToolBase, 3);
  paramer.setFloatValue(DataGameParamer::kToolDivisor, 2.0f);
  for (int i = 0; i < 12; ++i) paramer.setIntValue(DataGameParamer::kPropRates + i, 1);
  for (int i = 0; i < 10; ++i) paramer.setIntValue(DataGameParamer::kFreeRates + i, 1);
  for (int i = 0; i < 4; ++i) paramer.setIntValue(DataGameParamer::kItemRates + i, 1);
  paramer.setIntValue(DataGameParamer::kMaxTime, 10);
  paramer.setIntValue(DataGameParamer::kMaxFont, 10);
  paramer.parseMatchType(2);
  return paramer;
}

// The board rules with the scrolling of a generated board: three or more complete rows at the
// top scroll so that two stay, and a new block is appended before the window reaches the end.
class BoardPreview : public CNodeView {
 public:
  static BoardPreview* create() { return engine::createObject<BoardPreview>(); }

  bool init() override {
    if (!CNodeView::init()) return false;
    paramer_ = previewParamer();
    CNodeData* board = CNodeData::getInst();
    board->reset();
    board->timeItemsLeft = board->wordItemsLeft = 10;
    board->createEmptyMap(7, DataGameParamer::kDefaultRowUnit);
    board->fillWithParamer(paramer_);
    if (engine::Sprite* background = engine::Sprite::create("gaming_bg.png")) {
      background->setPosition({320, 480});
      addChild(background, 0);
    }
    initGameView(board->width);
    setTipIntervals(1, 4, -1);
    scheduleUpdate();
    return true;
  }

  void update(float dt) override {
    CNodeView::update(dt);
    DataGamingInfo* info = CGameDataManager::getInst()->getDataGamingInfo();
    if (info->isInterrupted && info->lives == 0) {
      CLayerManager::getInst()->showUI(eLT_Relive, false);
      info->mineRevives = 0;
      dispath(kMsgRevive, nullptr);
    }
    if (popping) return;
    CNodeData* board = CNodeData::getInst();
    translateCheck(board->topRow);
    const int complete = popUpCheck(board->topRow);
    if (complete < 3 || (pendingEffects > 0 && !DataCenter::getBool(kFlagRowRemovalRunning))) {
      return;
    }
    popRows = complete - 2;
    const int top = board->topRow + popRows;
    while (top + 2 * visibleRows > board->totalRows) extend();
    gameAreaPopUp();
    board->topRow = top;
    extraRewards(top);
  }

 private:
  void extend() {
    CNodeData* board = CNodeData::getInst();
    const int lastRow = board->totalRows - 1;
    board->extendMap(paramer_);
    logicGameView(nextCellPos);
    // The last row of the old block has new neighbours below: its digits may have changed.
    for (int column = 0; column < board->width; ++column) {
      tagNodeData* cell = board->getNodeData({column, lastRow});
      if (cell == nullptr || cell->node == nullptr) continue;
      cell->node->faceType = cell->type == eNT_Prop ? eNT_Prop : (cell->digit > 0 ? 1 : 0);
      cell->node->digit = cell->digit;
      cell->node->itemType = cell->itemType;
      if (cell->isOpened && cell->type != eNT_Mine) cell->node->open(false);
    }
  }

  DataGameParamer paramer_;
};

// The water props' target picker: the first touch goes to the board as the target; the board
// closes it. (The game's own picker comes with the in-game dialogs.)
class AimCatcher : public CBaseUI {
 public:
  static AimCatcher* create() { return engine::createObject<AimCatcher>(); }
  void touchDown(engine::Vec2 point) override {
    CLayerManager::getInst()->dispath(eLT_GameView, CNodeView::kMsgTargetPicked, &point);
  }
  void dispath(int type, void*) override {
    if (type == CNodeView::kMsgClosePicker) CLayerManager::getInst()->showUI(eLT_WaterAim, false);
  }
};

}  // namespace

bool runBoardScene() {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  if (files.getSearchPaths().empty()) {
    files.setSearchPaths(
        {"Pictures", "PicturesLang/Simple", "Fonts/Simple", "music", "Config", "Config/Simple"});
  }
  CGameDataManager::getInst()->getDataGamingInfo()->reset();
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  if (scene == nullptr || layer == nullptr) return false;
  scene->addChild(layer);
  CLayerManager::getInst()->setCurSence(layer);
  CLayerManager::getInst()->registerScreen(eLT_WaterAim, [] { return AimCatcher::create(); });
  BoardPreview* view = BoardPreview::create();
  if (view == nullptr) return false;
  layer->addChild(view, 0, eLT_GameView);
  engine::Director::getInstance().runWithScene(scene);
  view->dispath(CNodeView::kMsgStartPlay, nullptr);
  return true;
}

}  // namespace host
