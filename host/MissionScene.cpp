// MissionScene: the host's mission board (see MissionScene.h).
#include "host/MissionScene.h"

#include <cstdio>
#include <memory>

#include "Game/CGameDataManager.h"
#include "Game/CNodeData.h"
#include "Game/CNodeMissionData.h"
#include "app/CLayerManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/Sprite.h"
#include "host/Autoplayer.h"
#include "net/DataCenter.h"

namespace host {

MissionPreview* MissionPreview::create(int mission) {
  MissionPreview* view = engine::createObject<MissionPreview>();
  if (view == nullptr || !view->initWithMission(mission)) return nullptr;
  return view;
}

bool MissionPreview::initWithMission(int mission) {
  char name[32];
  std::snprintf(name, sizeof name, "mission%02d.dat", mission);
  const std::unique_ptr<CNodeMissionData> map = CNodeMissionData::createWithFileName(name);
  CNodeData* board = CNodeData::getInst();
  board->reset();
  if (map == nullptr || !board->createMapWithData(*map)) {
    engine::log("load map data error!!!\n");
    return false;
  }
  if (engine::Sprite* background = engine::Sprite::create("gaming_bg.png")) {
    background->setPosition({320, 480});
    addChild(background, 0);
  }
  initGameView(board->width);
  scheduleUpdate();
  schedule([this](float dt) { checkOutGamePass(dt); }, "checkOutGamePass", 0.5f);
  return true;
}

bool MissionPreview::isLost() const {
  return CGameDataManager::getInst()->getDataGamingInfo()->lives <= 0;
}

void MissionPreview::update(float dt) {
  CNodeView::update(dt);
  CNodeData* board = CNodeData::getInst();
  if (popping || board->topRow >= board->blockRows) return;
  translateCheck(board->topRow);
  const int complete = popUpCheck(board->topRow);
  if (complete < 3 || pendingEffects > 0 || board->topRow + visibleRows >= board->blockRows) {
    return;
  }
  popRows = std::min(complete - 2, board->blockRows - board->topRow - visibleRows);
  gameAreaPopUp();
  board->topRow += popRows;
  extraRewards(board->topRow);
}

void MissionPreview::checkOutGamePass(float) {
  if (won_ || popping || !CNodeData::getInst()->checkPassOver()) return;
  won_ = true;
  DataCenter::setBool(kFlagInvincible, false);
  passOver();
}

engine::Scene* createMissionScene(int mission, bool autoplay) {
  CGameDataManager::getInst()->getDataGamingInfo()->reset();
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  if (scene == nullptr || layer == nullptr) return nullptr;
  scene->addChild(layer);
  CLayerManager::getInst()->setCurSence(layer);
  MissionPreview* view = MissionPreview::create(mission);
  if (view == nullptr) return nullptr;
  layer->addChild(view, 0, eLT_GameView);
  if (autoplay) attachAutoplayer(view);
  return scene;
}

bool runMissionScene(int mission, bool autoplay) {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  if (files.getSearchPaths().empty()) {
    files.setSearchPaths({"Pictures", "PicturesLang/Simple", "Fonts/Simple", "music", "Config",
                          "Config/Simple", "MissionData"});
  }
  engine::Scene* scene = createMissionScene(mission, autoplay);
  if (scene == nullptr) return false;
  engine::Director::getInstance().runWithScene(scene);
  engine::Node* view = scene->getChildren().front()->getChildByTag(eLT_GameView);
  static_cast<MissionPreview*>(view)->dispath(CNodeView::kMsgStartPlay, nullptr);
  return true;
}

}  // namespace host
