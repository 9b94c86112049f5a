// BoardScene: the host's board scene (see BoardScene.h).
#include "host/BoardScene.h"

#include "Game/CGameDataManager.h"
#include "Game/CMatchGameView.h"
#include "Game/CNodeView.h"
#include "app/CLayerManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"

namespace host {

// Builds the parameter set in code, so the board needs no values from elsewhere. The three loops
// fill runs of 12, 10 and 4 consecutive indices with 1, which leaves the entries of a run equal.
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

namespace {

// The match board of the game on the preview's parameters; lives refill when they run out.
class BoardPreview : public CMatchGameView {
 public:
  // The parameters are copied over the shared manager's own before the view is constructed, so
  // whatever the manager held before is replaced.
  static BoardPreview* create() {
    *CGameDataManager::getInst()->getDataGameParamer() = previewParamer();
    return engine::createObject<BoardPreview>();
  }

  void update(float dt) override {
    DataGamingInfo* info = CGameDataManager::getInst()->getDataGamingInfo();
    // Both conditions are needed: an interruption with lives left goes to the base class
    // untouched. At zero lives the revive screen is hidden, the revive count cleared and the
    // revive message sent, all before the base update of the same frame.
    if (info->isInterrupted && info->lives == 0) {
      CLayerManager::getInst()->showUI(eLT_Relive, false);
      info->mineRevives = 0;
      dispath(kMsgRevive, nullptr);
    }
    CMatchGameView::update(dt);
  }
};

// The water props' target picker: the first touch goes to the board as the target; the board
// closes it. (The game's own picker comes with the in-game dialogs.)
class AimCatcher : public CBaseUI {
 public:
  static AimCatcher* create() { return engine::createObject<AimCatcher>(); }
  void touchDown(engine::Vec2 point) override {
    // The board receives the address of this call's own parameter, so the point is valid only
    // until dispath returns.
    CLayerManager::getInst()->dispath(eLT_GameView, CNodeView::kMsgTargetPicked, &point);
  }
  void dispath(int type, void*) override {
    if (type == CNodeView::kMsgClosePicker) CLayerManager::getInst()->showUI(eLT_WaterAim, false);
  }
};

}  // namespace

// Puts the board on screen and starts play; false means a scene, layer or view could not be
// created. The order matters: game state is reset and the layer and picker are registered before
// the view exists, and the start message goes last, once the scene has been handed to the
// director.
bool runBoardScene() {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  // Search paths that are already set are kept; these defaults apply only when there are none.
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
  // Tagged with the same eLT_GameView that AimCatcher uses to address the board.
  layer->addChild(view, 0, eLT_GameView);
  engine::Director::getInstance().runWithScene(scene);
  view->dispath(CNodeView::kMsgStartPlay, nullptr);
  return true;
}

}  // namespace host
